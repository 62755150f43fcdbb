// Saves screenshots of Design Properties, Design Notes (also with its cell
// editor open) and the cost window into the folder given on the command line.
// It works in a scratch settings and data folder of its own, with its own
// cost database, on copies of the samples.
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include "ComboBox.h"
#include "CostDatabase.h"
#include "DesignInfo.h"
#include "FlexGrid.h"
#include "FormCosts.h"
#include "FormDesignNotes.h"
#include "ScreenshotSupport.h"
#include "frmDesignProperties.h"
#include "frmWinImpExp.h"

namespace {

void SeedCostTables() {
  using hoopview::AddCostRow;
  using hoopview::CostTable;
  AddCostRow(CostTable::Threads, "Rayon 40 (Madeira)", 1.20);
  AddCostRow(CostTable::Threads, "Polyester 40", 0.95);
  AddCostRow(CostTable::Threads, "metallic gold", 2.40);
  AddCostRow(CostTable::Addons, "Applique fabric", 0.80);
  AddCostRow(CostTable::Addons, "Sequins", 1.10);
}

void WriteSampleInfo(const std::string& design) {
  hoopview::WriteDesignInfo("notes", "Sew on white cotton twill.<br>Stabiliser: tear-away, two layers.", design);
  hoopview::WriteDesignInfo("thread", "Rayon 40 (Madeira)", design);
  hoopview::WriteDesignInfo("addon", "Sequins", design);
  const char* descriptions[] = {"Petals", "Leaves", "Stem", "Outline"};
  const char* basics[] = {"Red", "Green", "Green", "Black"};
  for (int i = 0; i < 4; ++i) {
    hoopview::WriteDesignInfo("clrdesc" + std::to_string(i + 1), descriptions[i], design);
    hoopview::WriteDesignInfo("basiccolour" + std::to_string(i + 1), basics[i], design);
    hoopview::WriteDesignInfo("threadcode" + std::to_string(i + 1), std::to_string(1800 + i * 7), design);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!screenshots::OutputFolderNamed(argc, argv, "OUTPUT_FOLDER")) return 2;
  screenshots::ScratchApplication app(argc, argv);
  // A British user: the database made at the first start carries the pound sign.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));

  QString designs = screenshots::CopySamples(app.Path(), {"random1-me.pes", "random1-me.dst", "random1-me.jef"});
  hoopview::StartUpResult started = screenshots::StartMainWindow(designs);
  if (!started.runMainLoop) return 1;
  hoopview::frmWinImpExp& window = *started.mainWindow;
  QString out = screenshots::OutputFolder(argv[1]);

  SeedCostTables();
  std::string design = (designs + "/random1-me.pes").toStdString();
  WriteSampleInfo(design);
  bool ok = true;
  {
    hoopview::frmDesignProperties properties(&window, design, hoopview::Unit::Millimetres);
    properties.Load();
    properties.show();
    ok = screenshots::Save(&properties, out + "/design-properties.png") && ok;
  }
  {
    hoopview::FormDesignNotes notes(&window, design, hoopview::Unit::Millimetres);
    notes.Load();
    notes.show();
    ok = screenshots::Save(&notes, out + "/design-notes.png") && ok;
    notes.MSFlexGrid1->SetRow(2);
    notes.MSFlexGrid1->SetCol(5);
    notes.MSFlexGrid1_KeyPress('d');
    notes.Text2->setText("dark");
    ok = screenshots::Save(&notes, out + "/design-notes-cell-editor.png") && ok;
  }
  {
    hoopview::FormCosts costs(&window);
    costs.Load();
    costs.show();
    ok = screenshots::Save(&costs, out + "/costs.png") && ok;
  }
  window.endProcess = [](int) {};
  window.close();
  return ok ? 0 : 1;
}
