#include <filesystem>
#include <fstream>

#include "ScreenFixture.h"
#include "forms/Dialogs.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

TEST_F(ScreenTest, TheFileDialogIsAnsweredOnScreenAndRefusesAMissingFileItMustFind) {
    zttest::TempDir tmp;
    std::filesystem::create_directories(tmp / "data");
    std::ofstream(tmp / "data/bon.txt") << "x";
    sys::SetDriveRoot('C', tmp.Path());
    TOpenDialog dlg(nullptr);
    dlg.SetInitialDir("C:\\data");
    dlg.SetOption(ofFileMustExist, true);
    // The typed name, OK; then a missing name, OK, the refusal's box closed, and Escape.
    typeText("bon.txt");
    press(SDLK_RETURN);
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "C:\\data\\bon.txt");
    dlg.SetFileName("");
    typeText("nee.txt");
    press(SDLK_RETURN);
    press(SDLK_RETURN);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName(), "");
    sys::SetDriveRoot('C', "");
}

TEST_F(ScreenTest, TheFolderAndFontDialogsAreAnsweredOnScreen) {
    zttest::TempDir tmp;
    std::filesystem::create_directories(tmp / "export");
    sys::SetDriveRoot('C', tmp.Path());
    TFolderDialog folder(nullptr);
    folder.SetDirectory("C:\\export");
    press(SDLK_RETURN);
    EXPECT_TRUE(folder.Execute());
    EXPECT_EQ(folder.Directory(), "C:\\export");
    sys::SetDriveRoot('C', "");

    TFontDialog font(nullptr);
    font.Font()->SetName("Arial");
    font.Font()->SetSize(10);
    // The list of names has the focus; Tab goes to the size, whose text is selected on entry.
    press(SDLK_TAB);
    typeText("14");
    press(SDLK_RETURN);
    EXPECT_TRUE(font.Execute());
    EXPECT_EQ(font.Font()->Size(), 14);
    EXPECT_EQ(font.Font()->Name(), "Arial");
}
