/*
 * A small touch-key demo for a generic 8051 core, used as the example image
 * of the workstation. It samples eight key inputs on P1 through a simple
 * charge-time estimate, keeps a slow baseline per key, and lights the LED on
 * P3 of every key whose count rises well above its baseline.
 */
#include <8051.h>
#include <stdint.h>

#define KEYS 8
#define THRESHOLD 40
#define SETTLE_FRAMES 64

static uint16_t baseline[KEYS];
static uint8_t settled;

/* Weights that spread the eight sample slots over a frame. */
static const uint8_t __code slot_weight[KEYS] = {3, 5, 7, 11, 13, 17, 19, 23};

static uint16_t sample_key(uint8_t key)
{
    uint8_t mask = (uint8_t)(1u << key);
    uint16_t count = 0;

    P1 &= (uint8_t)~mask;          /* discharge the electrode */
    P1 |= mask;                    /* release it and time the rise */
    while (!(P1 & mask) && count < 0x0FFF)
        count++;
    return (uint16_t)(count * slot_weight[key]);
}

static void track_baseline(uint8_t key, uint16_t raw)
{
    if (!settled) {
        baseline[key] = raw;
        return;
    }
    if (raw > baseline[key])
        baseline[key] += (raw - baseline[key]) >> 4;
    else
        baseline[key] -= (baseline[key] - raw) >> 2;
}

void main(void)
{
    uint8_t frame = 0;

    P3 = 0xFF;
    for (;;) {
        uint8_t leds = 0xFF;
        uint8_t key;

        for (key = 0; key < KEYS; key++) {
            uint16_t raw = sample_key(key);
            if (settled && raw > baseline[key] + THRESHOLD)
                leds &= (uint8_t)~(1u << key);
            else
                track_baseline(key, raw);
        }
        P3 = leds;
        if (!settled && ++frame == SETTLE_FRAMES)
            settled = 1;
    }
}
