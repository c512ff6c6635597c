#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dombrin/Voorraad.h"

using Dombrin::e_VrdHistSoort;
using Dombrin::VoorraadWijzigingen;
using ZeltoPostgres::PgParams;

namespace {

const std::vector<std::string> kColumns{"filiaal_id",   "soort",       "artikel_nr",   "aantal",
                                        "inbestel",     "inorder",     "tefactureren", "inwsorder",
                                        "inifopdracht", "teontvangen", "datum"};

}  // namespace

TEST(VoorraadWijzigingen, UpdateTextIsOneCallPerChange) {
    VoorraadWijzigingen batch;
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_EQ(batch.GetColumns(), kColumns);

    long filiaal = 12;
    batch.Add(&filiaal, e_VrdHistSoort(3), 5000, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(batch.IsEmpty());
    EXPECT_EQ(
        batch.GetUpdateText(),
        "SELECT update_voorraad(12,5000,-1.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000);\n");

    batch.Add(nullptr, e_VrdHistSoort(1), 9876543210LL, 0.5, 1.25, -2, 3.1234567, 4, 5, -6,
              TDateTime(46000.5));
    EXPECT_EQ(
        batch.GetUpdateText(),
        "SELECT update_voorraad(12,5000,-1.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000);\n"
        "SELECT update_voorraad(NULL,9876543210,0.500000,1.250000,-2.000000,3.123457,4.000000,5.000000,"
        "-6.000000);\n");
    ASSERT_EQ(batch.GetRows().size(), 2u);
}

TEST(VoorraadWijzigingen, RowsHoldTheElevenValuesWithTheirTypes) {
    VoorraadWijzigingen batch;
    long filiaal = 7;
    batch.Add(&filiaal, e_VrdHistSoort(17), 42, 1, 2, 3, 4, 5, 6, 7);
    batch.Add(nullptr, static_cast<e_VrdHistSoort>(200), 43, 0, 0, 0, 0, 0, 0, 0, TDateTime(2.75));

    const PgParams& a = batch.GetRows()[0];
    ASSERT_EQ(a.Count(), 11);
    const unsigned int oids[] = {23, 23, 20, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1114};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(a.GetOid(i), oids[i]) << i;
    EXPECT_EQ(a.GetText(0), "7");
    EXPECT_EQ(a.GetText(1), "17");
    EXPECT_EQ(a.GetText(2), "42");
    EXPECT_EQ(a.GetText(10), "CURRENT_TIMESTAMP");

    const PgParams& b = batch.GetRows()[1];
    EXPECT_TRUE(b.IsNull(0));
    EXPECT_EQ(b.GetOid(0), 23u);
    // A kind with the top bit set is a negative byte, stored as such.
    EXPECT_EQ(b.GetText(1), "-56");
    EXPECT_EQ(b.GetText(10), "1900-01-01 18:00:00");
}

TEST(VoorraadWijzigingen, ResetEmptiesTheBatchButKeepsTheColumns) {
    VoorraadWijzigingen batch;
    long filiaal = 1;
    batch.Add(&filiaal, e_VrdHistSoort(1), 1, 1, 0, 0, 0, 0, 0, 0);
    batch.Reset();
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_TRUE(batch.GetUpdateText().empty());
    EXPECT_TRUE(batch.GetRows().empty());
    EXPECT_EQ(batch.GetColumns(), kColumns);
}
