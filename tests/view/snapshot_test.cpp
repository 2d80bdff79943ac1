// Renders windows to PNG files for people to look at. Each tests/snapshots/*.snap file is a
// scenario; a line "snapshot NAME" saves every shown window as NAME.<window>.png and checks
// that every text in it is whole and in its place (text_fit.h).
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "qtview/view.h"
#include "text_fit.h"
#include "desktop_check/snapshot_script.h"
#include "scenario/scenario.h"

namespace lh {
namespace {

TEST(Snapshots, RenderEveryListedState) {
  const std::filesystem::path dir = LH_SNAPSHOT_SOURCES;
  const std::filesystem::path out = LH_SNAPSHOT_DIR;
  std::filesystem::create_directories(out);
  int saved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".snap") continue;
    scenario::Session session;
    view::View view(session.program());
    std::ostringstream log;
    tools::runSnapshotScript(entry.path(), session, log, [&](const std::string& name) {
      for (Form* form : session.program().windows()) {
        if (!form->visible()) continue;
        const QImage image = view.grab(*form);
        ASSERT_FALSE(image.isNull()) << name << " " << form->name();
        const auto file = out / (name + "." + form->name() + ".png");
        ASSERT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
        ++saved;
        for (const std::string& finding : view::textFaults(view.window(*form))) {
          ADD_FAILURE() << name << "." << form->name() << ": " << finding;
        }
      }
    });
    EXPECT_EQ(session.failed() + session.errors(), 0) << entry.path() << "\n" << log.str();
  }
  EXPECT_GT(saved, 0);
}

}  // namespace
}  // namespace lh
