// Reading and writing nested files by name.

#include <cerrno>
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
    std::string bytes;
    if (!sys::ReadFile(native, bytes)) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // absent: the tree stays
        // Reading it as empty would let the next save replace what it holds.
        throw EMRFile(ZltFormat(_TAAL("Fout bij lezen van {1}.")) << fileName,
                      ZT_OPERATION_LOCATION("ztlib::NestedFile::Inlezen"));
    }
    std::istringstream in(bytes);
    Inlezen(in);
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
