// On a screen both narrower than 1024 and lower than 768 pixels the program
// says what it needs and ends before any other window.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "AppTestSupport.h"
#include "cli/CliRun.h"
#include "Control.h"
#include "Main.h"
#include "model/Project.h"
#include "rules/ScreenRules.h"

namespace tovrane::test {
namespace {

using namespace tovrane::app;

class SmallScreenTest : public THomeTest {};

TEST_F(SmallScreenTest, TheProgramEndsAfterItsMessageAndSavesNothing) {
  // The placement of the last real run, on a larger screen.
  const std::filesystem::path ini = TAppSettings::DefaultSettingsFile();
  const std::string saved = "[Main Form Info]\nMonitor=0\nLeft=100\nTop=80\nWidth=1000\nHeight=700\nMaximised=0\n";
  std::filesystem::create_directories(ini.parent_path());
  WriteFile(ini, saved);
  // Drops the cached settings so that the file just written is read again when the form is built.
  TAppSettings::ResetInstance();
  {
    TMainForm form;
    QSignalSpy ending(&form, &TMainForm::applicationEnding);
    TModalScript script;
    // Queues a click on the message box's bbOk button, so the modal box closes without a person.
    script.Click("bbOk");
    form.show();
    // Lets the show events run, which is when the screen check raises the message.
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Messages,
              std::vector<std::string>{"This application requires a screen resolution of 1024 x 768 or better."});
    EXPECT_EQ(script.Captions, std::vector<std::string>{"Information"});
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(TController::GetInstance().ProjectState(), ProjectState::None);
  }
  // The file still matches the text written before, so closing the form did not write its
  // placement back over the last larger-screen run.
  EXPECT_EQ(ReadFile(ini), saved);
}

TEST(ScreenCheckTest, TheMessageNamesTheDisplayScaleWhenTheScreenItselfWouldDo) {
  // 1920 x 1080 at 200 % leaves 960 x 540;
  // 800 x 600 at 125 % (1000 x 750) is too small whatever the scale.
  const std::string first = "This application requires a screen resolution of 1024 x 768 or better.";
  // Scaled up by 2.0, 960 x 540 is 1920 x 1080, which would pass, so the message adds the scale
  // and the physical size.
  EXPECT_EQ(ScreenTooSmallMessage(960, 540, 2.0),
            first + "\n\nThe screen has 1920 x 1080 pixels, but the display scale of 200 % (QT_SCALE_FACTOR or the "
                    "desktop's scaling) leaves 960 x 540. Start the program at a smaller scale.");
  // Scaled up, 800 x 600 is 1000 x 750, still narrower and lower than 1024 x 768, so naming the
  // scale would not help.
  EXPECT_EQ(ScreenTooSmallMessage(800, 600, 1.25), first);
  EXPECT_EQ(ScreenTooSmallMessage(800, 600, 1.0), first);
}

TEST(SmallScreenProgramTest, EndsWithItsMessageAndNoPicture) {
  // The process id keeps the picture names of parallel runs apart.
  const std::string picture = std::filesystem::temp_directory_path() / ("tovrane-small-" + std::to_string(::getpid()) + ".png");
  const TRun run = RunProgram("tovrane", "--screenshot '" + picture + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("This application requires a screen resolution of 1024 x 768 or better."), std::string::npos)
      << run.err;
  // The program ends before it takes the screenshot.
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(ScreenCheckTest, FailsOnlyWhenNarrowerAndLower) {
  const std::tuple<int, int, bool> cases[] = {{1280, 720, true}, {800, 600, false}, {1024, 600, true},
                                              {800, 768, true},  {1023, 767, false}};
  // A screen passes if either its width reaches 1024 or its height reaches 768, as with 1024 x 600
  // and 800 x 768.
  for (const auto& [w, h, ok] : cases) EXPECT_EQ(ScreenIsLargeEnough(w, h), ok) << w << " x " << h;
}

}  // namespace
}  // namespace tovrane::test
