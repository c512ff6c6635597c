#pragma once
// Mappers built from one column table. The table names each mapped column
// once, with its parameter type and its NULL rule; the SELECT list, the
// INSERT list, the UPDATE assignments, the parameters and the reading of a
// row all come from it, so a column is added or changed in one place. The
// wording around these lists (line breaks, spacing) stays with each mapper,
// because the statement texts are fixed byte for byte.
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "Dombrin/DomainClass.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgRow.h"
#include "rtl/DateTime.h"

namespace Dombrin {

// How a column's 0 and NULL relate.
enum class Nul {
    Geen,             // the value both ways; a NULL cell is a conversion error
    LeesAlsNul,       // written as it is; a NULL cell reads as 0
    AlsNul,           // 0 is written as NULL; a NULL cell reads as 0
    AlsNietPositief,  // 0 and below are written as NULL; a NULL cell reads as 0
};

// How a list is joined: the separator, and at most one place, after item
// `na` (counted from 0), where the text `anders` stands instead of it, such
// as a line break.
struct Lijst {
    const char* scheiding = ",";
    int na = -1;
    const char* anders = "";
};

// One mapped column of the domain class T.
template <class T>
class Kolom {
public:
    // The field is an integer (read with the 64-bit reader for an int8
    // column, else with the int reader), a double, a TDateTime, a standard
    // string or an enumeration stored as an int. `select` is how the SELECT
    // list names the column when it computes it.
    template <class F>
    Kolom(const char* naam, F T::*veld, unsigned int oid, Nul nul = Nul::Geen, const char* select = nullptr)
        : m_Naam(naam),
          m_Select(select ? select : naam),
          m_Bind([veld, oid, nul](const T& object, ZeltoPostgres::PgParams& params) {
              BindVeld(params, object.*veld, oid, nul);
          }),
          m_Lees([veld, oid, nul](T& object, const ZeltoPostgres::PgRow& row, int column) {
              if (nul != Nul::Geen && row.GetIsNull(column))
                  object.*veld = F();
              else
                  object.*veld = LeesVeld<F>(row, column, oid);
          }) {}

    const std::string& Naam() const { return m_Naam; }
    const std::string& Select() const { return m_Select; }
    void Bind(const T& object, ZeltoPostgres::PgParams& params) const { m_Bind(object, params); }
    void Lees(T& object, const ZeltoPostgres::PgRow& row, int column) const { m_Lees(object, row, column); }

private:
    template <class F>
    static void BindVeld(ZeltoPostgres::PgParams& params, const F& value, unsigned int oid, Nul nul) {
        if constexpr (std::is_arithmetic_v<F>) {
            if ((nul == Nul::AlsNul && value == 0) || (nul == Nul::AlsNietPositief && value <= 0)) {
                params.AddNull(oid);
                return;
            }
        }
        if constexpr (std::is_enum_v<F>)
            params.Add(static_cast<int>(value), oid);
        else
            params.Add(value, oid);
    }

    template <class F>
    static F LeesVeld(const ZeltoPostgres::PgRow& row, int column, unsigned int oid) {
        if constexpr (std::is_enum_v<F>) {
            // Stored sign-extended; the enumeration keeps its own width.
            return static_cast<F>(static_cast<std::underlying_type_t<F>>(row.GetAsInt(column)));
        } else if constexpr (std::is_integral_v<F>) {
            if (oid == ZeltoPostgres::PgParams::OidInt8) return static_cast<F>(row.GetAsInt64(column));
            return static_cast<F>(row.GetAsInt(column));
        } else if constexpr (std::is_same_v<F, double>) {
            return row.GetAsDouble(column);
        } else if constexpr (std::is_same_v<F, TDateTime>) {
            return LeesDatum(row, column);
        } else {
            static_assert(std::is_same_v<F, std::string>, "a mapped field is a number, date or text");
            return row.GetAsString(column);
        }
    }

    std::string m_Naam;
    std::string m_Select;
    std::function<void(const T&, ZeltoPostgres::PgParams&)> m_Bind;
    std::function<void(T&, const ZeltoPostgres::PgRow&, int)> m_Lees;
};

template <class T>
using KolomTabel = std::vector<Kolom<T>>;

// A mapper whose parameters and rows follow its column table: $1 is the id
// (int8), then one parameter per column in table order; a row holds the id
// in column 0 and the columns from 1 on in the same order.
template <class T>
class FKolomMapper : public FDataMapper {
public:
    FKolomMapper(ZeltoPostgres::PgConnection* conn, const KolomTabel<T>& kolommen)
        : FDataMapper(conn), m_Kolommen(kolommen) {}

    boost::intrusive_ptr<T> Find(int64_t id) {
        return boost::intrusive_ptr<T>(dynamic_cast<T*>(AbstractFind(id).get()));
    }

    void GetParams(FDomainClass* object, ZeltoPostgres::PgParams& params) override {
        const T& o = dynamic_cast<const T&>(*object);
        params.Add(static_cast<long long>(o.GetId()), ZeltoPostgres::PgParams::OidInt8);
        for (const Kolom<T>& k : m_Kolommen) k.Bind(o, params);
    }

    FDomainClassPtr DoLoad(int64_t id, ZeltoPostgres::PgRow& row) override {
        boost::intrusive_ptr<T> o(new T);
        SetId(o.get(), id);
        for (size_t i = 0; i < m_Kolommen.size(); i++) m_Kolommen[i].Lees(*o, row, static_cast<int>(i + 1));
        return o;
    }

protected:
    // "id" and every column as the SELECT names it.
    std::string SelectLijst(Lijst opmaak = {}) const {
        return Join(opmaak, m_Kolommen.size() + 1,
                    [this](size_t i) { return i == 0 ? std::string("id") : m_Kolommen[i - 1].Select(); });
    }
    // The column names, for an INSERT.
    std::string Namen(Lijst opmaak = {}) const {
        return Join(opmaak, m_Kolommen.size(), [this](size_t i) { return m_Kolommen[i].Naam(); });
    }
    // "$2" onwards, one per column.
    std::string Parameters(Lijst opmaak = {}) const {
        return Join(opmaak, m_Kolommen.size(), [](size_t i) { return "$" + std::to_string(i + 2); });
    }
    // "naam=$2" onwards, for an UPDATE.
    std::string Toewijzingen(Lijst opmaak = {}) const {
        return Join(opmaak, m_Kolommen.size(),
                    [this](size_t i) { return m_Kolommen[i].Naam() + "=$" + std::to_string(i + 2); });
    }

private:
    template <class Item>
    static std::string Join(const Lijst& opmaak, size_t count, Item item) {
        std::string text;
        for (size_t i = 0; i < count; i++) {
            if (i > 0) text += static_cast<int>(i) - 1 == opmaak.na ? opmaak.anders : opmaak.scheiding;
            text += item(i);
        }
        return text;
    }

    const KolomTabel<T>& m_Kolommen;
};

}  // namespace Dombrin
