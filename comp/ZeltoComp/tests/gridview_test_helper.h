#pragma once
// A grid view on a form, its layouts in a temporary drive C.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ZeltoComp/GridView.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

struct GridViewFixture {
    zttest::TempDir dir;
    TestDriver driver;
    std::unique_ptr<TForm, TObjectFree> form{new TForm(nullptr)};
    TGridView* grid = nullptr;

    GridViewFixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "layouts");
        form->SetName("frmTest");
        form->SetBounds(0, 0, 600, 400);
        grid = new TGridView(form.get());
        grid->SetName("gvLijst");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 500, 300);
        grid->ztIniPath = "c:\\layouts";
        grid->Loaded();
    }
    ~GridViewFixture() { sys::SetDriveRoot('C', ""); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / ("layouts/" + name)) << text;
    }
    // Writes the layout and reads it into the grid.
    void Layout(const std::string& text, const std::string& name = "test.gvl") {
        Write(name, text);
        grid->CheckIniFileName(name.c_str());
        ASSERT_TRUE(grid->Geinitialiseerd());
    }
};
