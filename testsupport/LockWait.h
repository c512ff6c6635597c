#pragma once
// Another workstation holds a named lock and the user gives up the wait: the
// lock file names workstation 42, the wait dialog's cancel button is pressed
// as soon as it is enabled, and the lock service's message is answered.
// Header only, for the tests of packages that link Zelto and the test driver.
#include <fstream>
#include <string>

#include "Zelto/files/Locks.h"
#include "forms/ExtCtrls.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"

namespace zttest {

// Arms driver for the next lock wait on the lock file at the native path.
inline void AnnuleerLockWacht(TestDriver& driver, const std::string& lockBestand) {
    std::ofstream(lockBestand, std::ios::binary | std::ios::trunc) << "42 ";
    driver.expectModal<ztlib::TLockForm>([&driver](ztlib::TLockForm* f) {
        TTimer poll(nullptr);
        poll.SetInterval(1000);
        poll.SetOnTimer([&](TObject*) {
            if (f->btnAfbreken->Enabled() && f->Visible()) driver.click(f->btnAfbreken);
        });
        driver.advance(20);
        while (f->ModalResult() == mrNone) driver.advance(1000);
    });
    driver.expectMessage("niet locken", IDOK);
}

}  // namespace zttest
