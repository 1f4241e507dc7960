#pragma once

class QPainter;

namespace workstation::gui::wiring {

// Paints wiring picture `id` (a wiring picture of the table, or the brand
// picture) into the 484×333 logical pixels at the painter's origin, from
// the table's data: connector, chip package, numbered wires and texts.
// Nothing is painted for an id without a picture.
void PaintWiringPicture(QPainter& painter, int id);

}  // namespace workstation::gui::wiring
