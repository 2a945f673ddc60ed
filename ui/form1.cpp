#include "ui/form1.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <limits>

#include "ui/contentarea.h"
#include "solver/conversion.h"
#include "solver/entries.h"
#include "solver/northwest.h"
#include "solver/optimise.h"
#include "files/problemfile.h"

namespace {

const QColor SkyBlue(166, 202, 240);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QColor GrayText(109, 109, 109);

constexpr QPoint OpeningPosition(160, 135);
constexpr QSize OpeningFrameSize(724, 455);

// "MS Sans Serif" where it is installed, otherwise the installed sans-serif
// face closest to its widths.
QString windowFontFamily()
{
  for (const char* family : {"MS Sans Serif", "Microsoft Sans Serif", "Nimbus Sans", "DejaVu Sans Condensed",
                             "Liberation Sans", "Arial"})
    if (QFontDatabase::hasFamily(family))
      return family;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// A face that runs wider than "MS Sans Serif" gets its letters drawn closer,
// so that a caption keeps the width it has there and neighbouring captions
// do not run into each other.
QFont fitToWidth(QFont font, const QString& caption, int width)
{
  const int natural = QFontMetrics(font).horizontalAdvance(caption);
  if (natural > width)
    font.setLetterSpacing(QFont::AbsoluteSpacing, qreal(width - natural) / caption.size());
  return font;
}

QFont windowFont(int pixelHeight, bool bold = false)
{
  static const QString family = windowFontFamily();
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont captionFont()
{
  return fitToWidth(windowFont(11), "Broj kolona:", 56);
}

QFont resultFont()
{
  return fitToWidth(windowFont(12, true), "Vrijednost funkcije cilja je:", 151);
}

QIcon programIcon()
{
  QIcon icon;
  for (int size : {16, 32, 48})
    icon.addFile(QString(":/icons/transport-%1.png").arg(size), QSize(size, size));
  return icon;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QString str(const std::string& text)
{
  return QString::fromStdString(text);
}

std::string textOf(const QLineEdit* edit)
{
  return edit->text().toStdString();
}

} // namespace

TForm1::TForm1()
{
  setObjectName("Form1");
  setWindowTitle("Transportni problem");
  setWindowIcon(programIcon());
  setFont(captionFont());

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  m_content = new TContentArea;
  m_content->setAutoFillBackground(true);
  setColour(m_content, QPalette::Window, palette().color(QPalette::Button));
  scroll->setWidget(m_content);
  setCentralWidget(scroll);

  createControls();
  createMenu();
  createFileDialogs();

  move(OpeningPosition);
  resize(OpeningFrameSize);
  field(1)->setFocus();
}

// ---- Construction -----------------------------------------------------------

void TForm1::createControls()
{
  createLabel(25, 0, 8, "Broj kolona:")->hide();
  createLabel(1, 56, 8, "Unesite broj kolona");
  createLabel(26, 152, 8, "Broj redova:")->hide();
  createLabel(2, 208, 8, "Unesite broj redova");

  Image1 = new QLabel(m_content);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 24, 41, 41);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(QPixmap(":/icons/transport-32.png"));
  m_content->track(Image1);

  createEdit(1, 72, 24, 73, White);
  createEdit(2, 224, 24, 65, White);
  createButton(1, 448, 24, 57, "Dalje");
  createGrid(CostGrid);
  createButton(2, 192, 352, 57, "Dalje")->hide();

  CheckBox1 = new QCheckBox(QString::fromUtf8("Prikazi pocetno rješenje"), m_content);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(304, 24, 137, 17);
  m_content->track(CheckBox1);

  createButton(3, 256, 352, 97, "Optimalno rjesenje")->hide();
  createButton(4, 136, 352, 49, "Pocetak");
  createButton(5, 360, 352, 49, "Izlaz");
  createGrid(SolutionGrid);

  createGridLabels(CostGrid);
  createGridLabels(SolutionGrid);

  QLabel* plan = createLabel(27, 448, 48, QString::fromUtf8("Pocetno rješenje"));
  setColour(plan, QPalette::WindowText, Red);
  createLabel(28, 555, 48, QString());
  QLabel* caption = createLabel(29, 448, 312, "Vrijednost funkcije cilja je:");
  QLabel* value = createLabel(30, 613, 312, QString());
  for (QLabel* result : {caption, value}) {
    result->setFont(resultFont());
    result->adjustSize();
  }
  setColour(value, QPalette::WindowText, Red);
  for (int n = 27; n <= 30; ++n)
    label(n)->hide();

  bind(button(1), &TForm1::Button1Click);
  bind(button(2), &TForm1::Button2Click);
  bind(button(3), &TForm1::Button3Click);
  bind(button(4), &TForm1::Button4Click);
  bind(button(5), &TForm1::Button5Click);
}

// The edits of a grid, in ascending number, each at its lattice position. The
// corner of the lattice (demand row, capacity column) holds no edit.
void TForm1::createGrid(const TGrid& grid)
{
  for (int r = 1; r <= MaxSize + 1; ++r)
    for (int c = 1; c <= MaxSize + 1; ++c) {
      if (r > MaxSize && c > MaxSize)
        continue;
      const bool quantity = r > MaxSize || c > MaxSize;
      QLineEdit* edit = createEdit(grid.firstEdit + 11 * (r - 1) + (c - 1), grid.left + 32 * (c - 1),
                                   88 + 24 * (r - 1), 25, quantity ? SkyBlue : White);
      edit->hide();
      edit->setEnabled(grid.firstEdit == CostGrid.firstEdit);
    }
}

void TForm1::createGridLabels(const TGrid& grid)
{
  for (int i = 1; i <= MaxSize; ++i)
    createLabel(grid.labelBase + i, grid.left - 56, 88 + 24 * (i - 1), QString("Izvoriste %1").arg(i));
  createLabel(grid.labelBase + 11, grid.left - 48, 328, "Potrebe ");
  for (int j = 1; j <= MaxSize; ++j)
    createLabel(grid.labelBase + 11 + j, grid.left + 32 * (j - 1), 64, QString("Odr.%1").arg(j));
  createLabel(grid.labelBase + 22, grid.left + 320, 64, "Kapaciteti");
  for (int n = grid.labelBase + 1; n <= grid.labelBase + 22; ++n)
    label(n)->hide();
}

void TForm1::createMenu()
{
  QMenu* datoteka = menuBar()->addMenu("Datoteka");
  datoteka->setObjectName("Datoteka1");
  const auto addItem = [this](auto* menu, const char* name, const QString& caption, THandler handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    bind(action, handler);
  };
  addItem(datoteka, "Novo1", "Novo", &TForm1::Novo1Click);
  addItem(datoteka, "otvori1", "Otvori ...", &TForm1::otvori1Click);
  addItem(datoteka, "Snimi1", "Snimi ...", &TForm1::Snimi1Click);
  addItem(datoteka, "Izlaz1", "Izlaz", &TForm1::Izlaz1Click);
  addItem(menuBar(), "Oprogramu1", "O programu", &TForm1::Oprogramu1Click);
  addItem(menuBar(), "Izlaz2", "Izlaz", &TForm1::Izlaz2Click);
}

QLineEdit* TForm1::createEdit(int number, int left, int top, int width, const QColor& base)
{
  auto* edit = new QLineEdit(m_content);
  edit->setObjectName(QString("Edit%1").arg(number));
  edit->setGeometry(left, top, width, 21);
  edit->setMaxLength(std::numeric_limits<int>::max());  // a field takes texts of any length
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, base);
  // Frozen entries and the shown plans must stay readable when disabled.
  palette.setColor(QPalette::Disabled, QPalette::Text, GrayText);
  edit->setPalette(palette);
  m_content->track(edit);
  m_edits[number] = edit;
  return edit;
}

QLabel* TForm1::createLabel(int number, int left, int top, const QString& caption)
{
  auto* label = new QLabel(m_content);
  label->setObjectName(QString("Label%1").arg(number));
  label->move(left, top);
  setCaption(label, caption);
  m_content->track(label);
  m_labels[number] = label;
  return label;
}

QPushButton* TForm1::createButton(int number, int left, int top, int width, const QString& caption)
{
  auto* button = new QPushButton(caption, m_content);
  button->setObjectName(QString("Button%1").arg(number));
  button->setGeometry(left, top, width, 25);
  button->setAutoDefault(false);
  button->setDefault(false);
  m_content->track(button);
  m_buttons[number] = button;
  return button;
}

void TForm1::setCaption(QLabel* label, const QString& caption)
{
  label->setText(caption);
  label->adjustSize();
}

// The outer size includes the frame that a window manager draws; its width is
// known only once the window is on the screen.
void TForm1::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (m_frameFitted)
    return;
  m_frameFitted = true;
  QTimer::singleShot(0, this, [this] {
    const QMargins frame = windowHandle()->frameMargins();
    resize(OpeningFrameSize.shrunkBy(frame));
  });
}

// ---- Errors -----------------------------------------------------------------

void TForm1::bind(QAbstractButton* button, THandler handler)
{
  connect(button, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
}

void TForm1::bind(QAction* action, THandler handler)
{
  connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
}

void TForm1::run(THandler handler)
{
  const auto showError = [this](const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QString(), str(ErrorBoxText(error.what())), QMessageBox::Ok, this);
    // A refused text is quoted as typed, so "<b>" in it is no markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  try {
    (this->*handler)();
  } catch (const EConvertError& error) {
    showError(error);
    if (error.Field > 0)
      field(error.Field)->setFocus();
  } catch (const EInOutError& error) {
    showError(error);
  }
}

// ---- Controls by row and column ---------------------------------------------

QLineEdit* TForm1::field(int k) const
{
  return m_edits.at(k);
}

QLineEdit* TForm1::gridCell(const TGrid& grid, int i, int j) const
{
  return field(grid.firstEdit + 11 * (i - 1) + (j - 1));
}

QLineEdit* TForm1::gridCapacity(const TGrid& grid, int i) const
{
  return gridCell(grid, i, MaxSize + 1);
}

QLineEdit* TForm1::gridDemand(const TGrid& grid, int j) const
{
  return gridCell(grid, MaxSize + 1, j);
}

QLabel* TForm1::rowHeader(const TGrid& grid, int i) const
{
  return label(grid.labelBase + i);
}

QLabel* TForm1::demandHeader(const TGrid& grid) const
{
  return label(grid.labelBase + 11);
}

QLabel* TForm1::columnHeader(const TGrid& grid, int j) const
{
  return label(grid.labelBase + 11 + j);
}

QLabel* TForm1::capacityHeader(const TGrid& grid) const
{
  return label(grid.labelBase + 22);
}

// ---- The steps --------------------------------------------------------------

void TForm1::Button1Click()
{
  const TSizes sizes = ReadSizes(textOf(field(1)), textOf(field(2)));

  for (int k = SolutionGrid.firstEdit; k <= 242; ++k)
    field(k)->setEnabled(false);
  for (int k = CostGrid.firstEdit; k < SolutionGrid.firstEdit; ++k)
    field(k)->setEnabled(true);
  button(2)->show();
  field(1)->hide();
  field(2)->hide();
  label(25)->show();
  label(26)->show();
  setCaption(label(1), field(1)->text());
  setCaption(label(2), field(2)->text());
  button(1)->hide();
  m_model.ColCount = sizes.ColCount;
  m_model.RowCount = sizes.RowCount;
  CheckBox1->setEnabled(false);
  demandHeader(CostGrid)->show();
  capacityHeader(CostGrid)->show();
  showProblemArea(CostGrid);
  placeCapacityColumn(CostGrid);
  placeDemandRow(CostGrid);
}

void TForm1::Button2Click()
{
  const TSizes sizes{m_model.ColCount, m_model.RowCount};
  const TEntries entries = ReadEntries(sizes, [this](int k) { return textOf(field(k)); });

  for (int i = 1; i <= MaxSize; ++i)
    gridCapacity(SolutionGrid, i)->setText(gridCapacity(CostGrid, i)->text());
  for (int j = 1; j <= MaxSize; ++j)
    gridDemand(SolutionGrid, j)->setText(gridDemand(CostGrid, j)->text());
  demandHeader(SolutionGrid)->show();
  capacityHeader(SolutionGrid)->show();
  showProblemArea(SolutionGrid);
  placeCapacityColumn(SolutionGrid);
  placeDemandRow(SolutionGrid);
  setCaption(label(27), "Pocetno rjesenje");
  for (int k = CostGrid.firstEdit; k < SolutionGrid.firstEdit; ++k)
    field(k)->setEnabled(false);
  button(3)->show();
  button(2)->hide();

  EnterProblem(m_model, entries);
  NorthwestCornerPlan(m_model);
  if (CheckBox1->isChecked()) {
    label(27)->show();
    showPlan();
  }
}

void TForm1::Button3Click()
{
  button(3)->hide();
  label(29)->show();
  label(30)->show();
  const int64_t iterations = OptimisePlan(m_model);
  setCaption(label(30), str(IntToStr(PlanCost(m_model))));
  setCaption(label(27), "Broj iteracija : ");
  label(27)->show();
  setCaption(label(28), str(IntToStr(iterations)));
  label(28)->show();
  showPlan();
}

void TForm1::showProblemArea(const TGrid& grid)
{
  for (int i = 1; i <= m_model.RowCount; ++i) {
    rowHeader(grid, i)->show();
    gridCapacity(grid, i)->show();
    for (int j = 1; j <= m_model.ColCount; ++j) {
      gridCell(grid, i, j)->show();
      if (i == 1) {
        columnHeader(grid, j)->show();
        gridDemand(grid, j)->show();
      }
    }
  }
}

void TForm1::placeCapacityColumn(const TGrid& grid)
{
  const int left = grid.left + 32 * m_model.ColCount;
  capacityHeader(grid)->move(left, capacityHeader(grid)->y());
  for (int i = 1; i <= MaxSize; ++i)
    gridCapacity(grid, i)->move(left, gridCapacity(grid, i)->y());
}

void TForm1::placeDemandRow(const TGrid& grid)
{
  const int top = 88 + 24 * m_model.RowCount;
  demandHeader(grid)->move(demandHeader(grid)->x(), top);
  for (int j = 1; j <= MaxSize; ++j)
    gridDemand(grid, j)->move(gridDemand(grid, j)->x(), top);
}

void TForm1::showPlan()
{
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      if (!costCell(i, j)->isHidden())
        solutionCell(i, j)->setText(str(IntToStr(m_model.Cells[i][j].Amount)));
}

// ---- Restart, exit and About ------------------------------------------------

void TForm1::Button4Click()
{
  restart();
}

void TForm1::Novo1Click()
{
  restart();
}

// Back to the size entry with every field empty. The model, the positions of
// the controls, the tick of CheckBox1, the enabled state of the grids and the
// captions of the result labels stay as they are.
void TForm1::restart()
{
  button(1)->show();
  button(2)->hide();
  button(3)->hide();
  setCaption(label(1), "Unesite broj kolona");
  setCaption(label(2), "Unesite broj redova");
  label(1)->show();
  label(2)->show();
  CheckBox1->setEnabled(true);
  for (int n = 3; n <= 52; ++n)
    label(n)->hide();
  for (int k = 1; k <= 242; ++k) {
    field(k)->clear();
    field(k)->setHidden(k > 2);
  }
}

void TForm1::Button5Click()
{
  close();
}

void TForm1::Izlaz1Click()
{
  close();
}

void TForm1::Izlaz2Click()
{
  close();
}

void TForm1::Oprogramu1Click()
{
  QMessageBox box(QMessageBox::NoIcon, QString(),
                  "Aplikacija za rjesavanje transportnog problema.\n"
                  "Pocetni plan po pravilu sjeverozapadnog ugla,\n"
                  "optimalni plan metodom skakanja s kamena na kamen.",
                  QMessageBox::Ok, this);
  box.exec();
}
