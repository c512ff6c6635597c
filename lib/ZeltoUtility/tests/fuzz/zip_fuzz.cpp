// Zip archives from any bytes: opened, every entry of the directory listed
// and extracted. An extraction that succeeds wrote exactly the declared size;
// damage ends with the library's exception, never with more bytes.
#include <fstream>
#include <string>

#include "ZeltoUtility/Zip.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "testsupport/FuzzTarget.h"

using namespace ZeltoUtility;

ZT_FUZZ_TARGET(zip) {
    const std::string path = ztfuzz::ScratchDir() + "/fuzz.zip";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        ZipReader r;
        r.open(path.c_str());
        int entries = 0;
        for (auto it = r.getFirstDescriptor(); !it.atEnd() && entries < 64; ++it, ++entries) {
            TMemoryStream out;
            try {
                it.decompressData(&out);
            } catch (const Exception&) {
                ztfuzz::Require(static_cast<uint64_t>(out.GetSize()) <= it.getUncompressedSize(),
                                "more written than declared");
                continue;
            }
            ztfuzz::Require(static_cast<uint64_t>(out.GetSize()) == it.getUncompressedSize(),
                            "an extraction wrote another size than declared");
        }
    } catch (const Exception&) {
        // Not an archive, or its directory is damaged.
    }
}
