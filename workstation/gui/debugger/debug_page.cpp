/*
 * Lays out the debug tab: the graphs or the data table with their tab bar on the left, the
 * parameters table below them, and a fixed-width control column on the right. It is the debug
 * session's view. The session's calls only set a flag and ask the RepaintPacer for a render, and
 * Render then refreshes the models, graphs and controls those flags name, so a burst of frames
 * costs one repaint. Buttons, the shortcut and radio buttons call the session's handlers directly,
 * and the three single-shot timers hand their timeouts back to OnTimer.
 */
#include "workstation/gui/debugger/debug_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "workstation/debugger/debug_texts.h"
#include "workstation/gui/debugger/ctk_panel.h"
#include "workstation/gui/debugger/curve_graph_widget.h"
#include "workstation/gui/debugger/data_table_model.h"
#include "workstation/gui/debugger/debug_pictures.h"
#include "workstation/gui/debugger/parameters_table_model.h"
#include "workstation/gui/debugger/repaint_pacer.h"
#include "workstation/gui/debugger/tick_box_header.h"
#include "workstation/gui/debugger/y_limits_group.h"

namespace workstation::gui::debugger {
namespace {

namespace core = ::workstation::debugger;
namespace texts = core::texts;
using core::DebugTimer;

constexpr int kChannelColumnWidth = 42;
constexpr int kRowNameColumnWidth = 80;
constexpr int kTableRowHeight = 22;
constexpr int kControlsWidth = 250;
constexpr int kGraphsTab = 0;

// The size is passed explicitly, so the view need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetText(QAbstractButton* button, std::string_view text) {
  const QString wanted = Text(text);
  if (button->text() != wanted) button->setText(wanted);
}

// Radio buttons with the given texts in a group whose ids are their indexes.
QButtonGroup* RadioButtons(std::span<const std::string_view> names, QBoxLayout* layout, QWidget* owner) {
  auto* group = new QButtonGroup(owner);
  // Each button's id is its index in names, so idClicked reports that index.
  for (std::size_t id = 0; id < names.size(); ++id) {
    auto* radio = new QRadioButton(Text(names[id]), owner);
    group->addButton(radio, static_cast<int>(id));
    layout->addWidget(radio);
  }
  return group;
}

QTableView* Table(QAbstractItemModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setShowGrid(true);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(kTableRowHeight);
  // Rows keep the fixed 22-pixel default and cannot be resized by the user.
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  return view;
}

}  // namespace

DebugPage::DebugPage(session::WorkstationSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  // Every render request made through the pacer ends in Render.
  pacer_ = new RepaintPacer([this] { Render(); }, this);
  for (const DebugTimer which : {DebugTimer::kSettling, DebugTimer::kWatchdog, DebugTimer::kStopAfterPause}) {
    // Single-shot, so each StartTimer gives exactly one timeout, and starting it again restarts
    // it.
    timer(which).setSingleShot(true);
    connect(&timer(which), &QTimer::timeout, this, [this, which] { page().OnTimer(which); });
  }

  auto* left = new QVBoxLayout;
  left->addWidget(MakeDisplay(), 1);
  left->addWidget(MakeParametersGroup());
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(left, 1);
  columns->addWidget(MakeControls());

  auto* ctk_switch = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")), this);
  // The shortcut works only while focus is in this page or one of its children.
  ctk_switch->setContext(Qt::WidgetWithChildrenShortcut);
  // Only the session's switch is toggled here; ShowControls reads back whether the panel is shown.
  connect(ctk_switch, &QShortcut::activated, this, [this] { page().SetCtkPanelSwitch(!page().ctk_panel_switch()); });

  // The page becomes the session's view only once every widget it touches exists. ShowControls
  // then fills the controls at once rather than waiting for a render.
  page().SetView(*this);
  ShowControls();
}

DebugPage::~DebugPage() = default;

QWidget* DebugPage::MakeDisplay() {
  auto* area = new QWidget(this);
  auto* graphs = new QWidget(area);
  auto* row = new QHBoxLayout(graphs);
  row->setContentsMargins(0, 0, 0, 0);
  for (const core::GraphKind kind : core::kGraphKinds) {
    auto* graph = new CurveGraphWidget(page().graph(kind), graphs);
    graph->setObjectName(QString::fromStdString(page().graph(kind).title()));
    // graphs_ is indexed by GraphKind, so Render can update each graph.
    graphs_[static_cast<std::size_t>(kind)] = graph;
    row->addWidget(graph);
  }
  // The model takes the table's channels, rows and generation as they are now; later changes
  // arrive through Refresh.
  data_model_ = new DataTableModel(page(), this);
  data_view_ = Table(data_model_, area);
  data_view_->setObjectName(QStringLiteral("dataTable"));
  data_view_->setAccessibleName(Text(texts::kDataTab));
  data_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  data_view_->horizontalHeader()->setDefaultSectionSize(kChannelColumnWidth);
  // Stack page 0 holds the graphs and page 1 the data table, matching the tab indexes that
  // currentChanged passes on.
  display_ = new QStackedWidget(area);
  display_->addWidget(graphs);
  display_->addWidget(data_view_);

  tabs_ = new QTabBar(area);
  tabs_->addTab(Text(texts::kGraphsTab));
  tabs_->addTab(Text(texts::kDataTab));
  data_kinds_ = new QWidget(area);
  auto* kinds_row = new QHBoxLayout(data_kinds_);
  kinds_row->setContentsMargins(0, 0, 0, 0);
  constexpr std::string_view kKinds[] = {texts::kBaseline, texts::kRawdata, texts::kDiffer};
  auto* kinds = RadioButtons(kKinds, kinds_row, data_kinds_);
  const std::uint8_t kind = page().settings().data_kind;
  // The stored kind is used as the button id; any value other than the baseline or differ kind
  // checks the rawdata button.
  kinds->button(kind == core::kBaselineData || kind == core::kDifferData ? kind : core::kRawdataData)->setChecked(true);
  connect(kinds, &QButtonGroup::idClicked, this, [this](int id) { page().SetDataKind(static_cast<std::uint8_t>(id)); });
  // The kind buttons appear only while the data tab is current.
  data_kinds_->hide();
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    display_->setCurrentIndex(index);
    data_kinds_->setVisible(index != kGraphsTab);
  });

  auto* tab_row = new QHBoxLayout;
  tab_row->addWidget(tabs_);
  tab_row->addSpacing(12);
  tab_row->addWidget(data_kinds_);
  tab_row->addStretch(1);
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(display_, 1);
  layout->addLayout(tab_row);
  return area;
}

QWidget* DebugPage::MakeParametersGroup() {
  auto* group = new QGroupBox(Text(texts::kParametersGroup), this);
  parameters_model_ = new ParametersTableModel(page(), this);
  parameters_view_ = Table(parameters_model_, group);
  parameters_view_->setObjectName(QStringLiteral("parametersTable"));
  parameters_view_->setAccessibleName(Text(texts::kParametersGroup));
  parameters_view_->setSelectionMode(QAbstractItemView::NoSelection);
  // The TickBoxHeader replaces the view's own horizontal header before the section sizes below are
  // set, so they apply to it.
  auto* header = new TickBoxHeader(parameters_view_);
  parameters_view_->setHorizontalHeader(header);
  header->setDefaultSectionSize(kChannelColumnWidth);
  // Column 0 holds the row names, so it is wider than the channel columns.
  header->resizeSection(0, kRowNameColumnWidth);
  // The clicked column number goes to ClickHeader unchanged, column 0 included.
  connect(header, &QHeaderView::sectionClicked, this, [this](int column) { page().ClickHeader(column); });
  // No vertical scroll bar is needed: the fixed height below makes room for the header, every row,
  // the horizontal bar and the frame.
  parameters_view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  parameters_view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The rows as tall as they came out: a font taller than the row height asked for makes them taller.
  parameters_view_->setFixedHeight(header->sizeHint().height() + parameters_view_->verticalHeader()->length() +
                                   parameters_view_->horizontalScrollBar()->sizeHint().height() +
                                   2 * parameters_view_->frameWidth());
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(parameters_view_);
  return group;
}

QWidget* DebugPage::MakeControls() {
  auto* panel = new QWidget(this);
  panel->setFixedWidth(kControlsWidth);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  y_limits_ = new YLimitsGroup(page(), panel);
  layout->addWidget(y_limits_);

  auto* supply = new QGroupBox(Text(texts::kSupplyGroup), panel);
  auto* supply_row = new QHBoxLayout(supply);
  auto* supplies = RadioButtons(texts::kSupplies, supply_row, supply);
  // A stored supply outside the list of supplies leaves every button unchecked.
  if (const auto vcc = page().settings().supply; vcc >= 0 && vcc < static_cast<int>(texts::kSupplies.size())) {
    supplies->button(vcc)->setChecked(true);
  }
  connect(supplies, &QButtonGroup::idClicked, this, [this](int id) { page().SetSupply(id); });
  layout->addWidget(supply);

  auto* status = new QGroupBox(Text(texts::kStatusGroup), panel);
  auto* status_row = new QHBoxLayout(status);
  status_text_ = new QLabel(status);
  status_text_->setObjectName(QStringLiteral("statusText"));
  status_lamp_ = new StatusLamp(status);
  status_lamp_->setObjectName(QStringLiteral("statusLamp"));
  status_row->addWidget(status_text_);
  status_row->addWidget(status_lamp_);
  status_row->addStretch(1);
  layout->addWidget(status);

  auto* link = new QGroupBox(Text(texts::kLinkGroup), panel);
  auto* link_grid = new QGridLayout(link);
  channel_count_ = new QLineEdit(link);
  link_rate_ = new QLineEdit(link);
  link_label_ = new QLabel(link);
  const QString channel_count = Text(texts::kChannelCount);
  channel_count_->setAccessibleName(channel_count);
  // Both values are only shown; ShowControls writes them from the session's controls.
  for (QLineEdit* value : {channel_count_, link_rate_}) value->setReadOnly(true);
  channel_count_->setObjectName(QStringLiteral("channelCount"));
  link_rate_->setObjectName(QStringLiteral("linkRate"));
  link_label_->setObjectName(QStringLiteral("linkLabel"));
  link_grid->addWidget(new QLabel(channel_count, link), 0, 0);
  link_grid->addWidget(channel_count_, 0, 1);
  link_grid->addWidget(link_label_, 1, 0);
  link_grid->addWidget(link_rate_, 1, 1);
  layout->addWidget(link);

  // The CTK panel shows the session's parameter set as it is when the page is built.
  ctk_panel_ = new CtkPanel(session_.ctk(), panel);
  ctk_panel_->setObjectName(QStringLiteral("ctkPanel"));
  layout->addWidget(ctk_panel_);

  start_ = new QPushButton(panel);
  start_->setObjectName(QStringLiteral("start"));
  pause_ = new QPushButton(panel);
  pause_->setObjectName(QStringLiteral("pause"));
  auto* save_settings = new QPushButton(Text(texts::kSaveSettings), panel);
  save_settings->setObjectName(QStringLiteral("saveSettings"));
  select_ = new QPushButton(panel);
  select_->setObjectName(QStringLiteral("selectChannels"));
  modify_ = new QPushButton(Text(texts::kModify), panel);
  modify_->setObjectName(QStringLiteral("modify"));
  save_data_ = new QCheckBox(Text(texts::kSaveData), panel);
  save_data_->setObjectName(QStringLiteral("saveData"));
  download_result_ = new DownloadResult(panel);
  download_result_->setObjectName(QStringLiteral("downloadResult"));
  connect(start_, &QPushButton::clicked, this, [this] { page().StartOrStop(); });
  connect(pause_, &QPushButton::clicked, this, [this] { page().PauseOrContinue(); });
  connect(select_, &QPushButton::clicked, this, [this] { page().ToggleAllChannels(); });
  // toggled also fires on setChecked, which is why ShowControls blocks the box's signals.
  connect(save_data_, &QCheckBox::toggled, this, [this](bool ticked) { page().SetSaveData(ticked); });
  connect(save_settings, &QPushButton::clicked, this, [this] {
    // An empty string means success; otherwise the error text is shown in a box.
    if (const std::string error = page().SaveSettings(); !error.empty()) ShowMessageBox(error);
  });
  connect(modify_, &QPushButton::clicked, this, [this] {
    if (const std::string error = page().ModifyCtkParameters(); !error.empty()) ShowMessageBox(error);
  });

  auto* buttons = new QGridLayout;
  buttons->addWidget(start_, 0, 0);
  buttons->addWidget(pause_, 0, 1);
  buttons->addWidget(save_settings, 1, 0);
  buttons->addWidget(select_, 1, 1);
  buttons->addWidget(save_data_, 2, 0);
  buttons->addWidget(modify_, 2, 1);
  buttons->addWidget(download_result_, 3, 1, Qt::AlignCenter);
  layout->addLayout(buttons);
  layout->addStretch(1);
  return panel;
}

// ---- The view --------------------------------------------------------------

// Asynchronous, so that the page's handler goes on (a failed handshake
// stops its run) while the box waits for its OK.
void DebugPage::ShowMessageBox(std::string_view text) {
  auto* box = new QMessageBox(QMessageBox::Warning, QString(), Text(text), QMessageBox::Ok, this);
  // The box deletes itself when closed, and open returns at once with the box modal to this
  // window.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void DebugPage::RefreshControls() {
  // The same flag-then-request pattern is used by RefreshControls, RebuildTables, ShowFrame and
  // RepaintGraphs. Several calls before the render are handled by one Render.
  controls_changed_ = true;
  pacer_->Request();
}

void DebugPage::RebuildTables() {
  tables_rebuilt_ = true;
  pacer_->Request();
}

void DebugPage::ShowFrame() {
  frames_changed_ = true;
  pacer_->Request();
}

void DebugPage::RepaintGraphs() {
  graphs_changed_ = true;
  pacer_->Request();
}

void DebugPage::StartTimer(DebugTimer which, std::chrono::milliseconds delay) {
  // The delay is passed to Qt as a whole number of milliseconds.
  timer(which).start(static_cast<int>(delay.count()));
}

void DebugPage::StopTimer(DebugTimer which) { timer(which).stop(); }

bool DebugPage::RenderPending() const { return pacer_->pending(); }

void DebugPage::Render() {
  if (tables_rebuilt_) {
    // Rebuilding the parameters model resets the header's sections, so the name column's width is
    // set again.
    parameters_model_->Rebuild();
    parameters_view_->horizontalHeader()->resizeSection(0, kRowNameColumnWidth);
  }
  // The data view scrolls to the bottom only when Refresh reports new rows.
  if ((tables_rebuilt_ || frames_changed_) && data_model_->Refresh()) data_view_->scrollToBottom();
  if (frames_changed_) parameters_model_->RefreshValues();
  // The parameters table's headers follow both graph changes and control changes.
  if (graphs_changed_ || controls_changed_) parameters_model_->RefreshHeaders();
  if (graphs_changed_ || frames_changed_) {
    // update only schedules a paint, so each graph repaints once however many flags are set.
    for (CurveGraphWidget* graph : graphs_) graph->update();
  }
  if (controls_changed_) ShowControls();
  // All four flags are cleared together after the work they asked for.
  tables_rebuilt_ = frames_changed_ = graphs_changed_ = controls_changed_ = false;
}

void DebugPage::ShowControls() {
  const core::DebugControls& controls = page().controls();
  SetText(start_, controls.start_text);
  start_->setEnabled(controls.start_enabled);
  SetText(pause_, controls.pause_text);
  pause_->setEnabled(controls.pause_enabled);
  SetText(select_, controls.select_text);
  y_limits_->SetEditable(controls.y_limits_enabled);
  modify_->setEnabled(controls.modify_enabled);
  status_text_->setText(Text(controls.status_text));
  status_lamp_->SetLamp(controls.lamp);
  channel_count_->setText(QString::number(controls.channels));
  link_label_->setText(Text(controls.link_label));
  // The rate is named by the label beside it, which follows the chip's link.
  link_rate_->setAccessibleName(link_label_->text());
  link_rate_->setText(QString::number(controls.link_rate));
  // Blocks the save-data box's signals so that showing the session's state does not call
  // SetSaveData back.
  const QSignalBlocker quiet(save_data_);
  save_data_->setChecked(controls.save_data);
  const bool ctk = page().ctk_panel_shown();
  ctk_panel_->setVisible(ctk);
  modify_->setVisible(ctk);
  download_result_->SetPicture(controls.ctk_picture);
  // The download result appears only with the CTK panel, and only for a picture other than
  // kHidden.
  download_result_->setVisible(ctk && controls.ctk_picture != core::CtkPicture::kHidden);
}

}  // namespace workstation::gui::debugger
