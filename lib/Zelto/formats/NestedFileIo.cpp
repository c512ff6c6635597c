// Reading and writing nested files by name.

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/formats/NestedFile.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

void NestedFile::Inlezen(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(native.c_str(), "rb"), std::fclose);
    if (!file) return;
    Inlezen(file.get());
}

void NestedFile::Opslaan(const AnsiString& fileName) const {
    // The old file is replaced only by a complete new one.
    auto fail = [&] {
        throw EMRuntime(ZltFormat(_TAAL("Kan bestand {1} niet opslaan.")) << fileName,
                        ZT_OPERATION_LOCATION("ztlib::NestedFile::Opslaan"));
    };
    const AnsiString programFolder = ExtractFileDir(fileName);
    if (!programFolder.IsEmpty()) ForceDirectories(programFolder);  // a failure shows when writing

    std::string native;
    if (!sys::MapPath(fileName, native)) fail();
    std::ostringstream out;
    Opslaan(out);
    if (!sys::ReplaceFileAtomically(native, out.str())) fail();
}

void NestedFile::Group::GetGroups(TStrings* list) const {
    if (!list) return;
    for (const auto& g : m_Groups) list->Add(g->m_Name);
}

void NestedFile::Group::GetValues(TStrings* list) const {
    if (!list) return;
    for (const auto& v : m_Values) list->Add(v->GetName());
}

}  // namespace ztlib
