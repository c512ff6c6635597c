#pragma once
// Which till this process is, for which branch it books, on which booking day
// and sequence, which employee is logged on and which activity is selected.
// Created on first use on the window thread; lives until the process ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "Devudo/KsSignal.h"
#include "rtl/DateTime.h"

namespace Devudo {

// The activity of the activities subsystem; the session keeps a copy of the
// selected one.
class Activiteit;

// Reads an activity for the session (the random-access activity cursor);
// null when the number has no activity.
class ActiviteitBron {
public:
    virtual ~ActiviteitBron() = default;
    virtual std::shared_ptr<const Activiteit> LeesActiviteit(int nr) = 0;
};

// The logged-on employee and its change signal.
class Medewerker : public KsSignal<long> {
public:
    int32_t Nummer = 0;
};

// The selected activity and its change signal.
class GActiviteit : public KsSignal<long> {
public:
    int32_t Nummer = 0;
    std::shared_ptr<const Activiteit> Object;
};

class ZadirSession {
public:
    static ZadirSession* GetSession();

    int GetZadirNr() const { return m_ZadirNr; }
    // Branch number, then the branch's relation number; asked every time.
    std::pair<int, int> GetFiliaalNr() const;
    int GetVolgNr() const { return m_VolgNr; }
    void SetVolgNr(int nr) { m_VolgNr = nr; }
    TDateTime GetBoekdag() const { return m_Boekdag; }
    void SetBoekdag(TDateTime dag) { m_Boekdag = dag; }

    int GetMedewerker() const { return m_Medewerker->Nummer; }
    // Stores the number and emits, also when it did not change.
    void SetMedewerker(int nr);
    // 0 logs off; another id logs on its employee, or changes nothing.
    void SetMedewByRfid(int64_t id);
    Medewerker* GetMedewerkerChangeSignal() { return m_Medewerker.get(); }

    int GetActiviteit() const { return m_Activiteit->Nummer; }
    // Valid while the activity number is above 0.
    const Activiteit* GetActiviteitObject() const { return m_Activiteit->Object.get(); }
    void SetActiviteit(int nr);
    GActiviteit* GetActiviteitChangeSignal() { return m_Activiteit.get(); }

    // The activities and employee packages plug in their readers.
    static void SetActiviteitBron(std::shared_ptr<ActiviteitBron> bron);
    static void SetRfidZoeker(std::function<int32_t(uint64_t id)> zoeker);

    // Tests only: forgets the session, so the next GetSession runs Init again.
    static void ResetForTest();

private:
    ZadirSession();
    void Init();

    int32_t m_ZadirNr = 1;
    int32_t m_VolgNr = 1;
    TDateTime m_Boekdag = 0;
    std::unique_ptr<Medewerker> m_Medewerker;
    std::unique_ptr<GActiviteit> m_Activiteit;
};

}  // namespace Devudo
