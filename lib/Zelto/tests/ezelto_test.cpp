#include "Zelto/EZelto.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(EZelto, MessageIsTextLineFeedLocation) {
    ztlib::EZelto withLocation("Bestand is gesloten", "ztlib::RecordFileImpl::Read RecordFile.cpp: 12");
    EXPECT_EQ(std::string(withLocation.Message),
              "Bestand is gesloten\nztlib::RecordFileImpl::Read RecordFile.cpp: 12");
    ztlib::EMRFileOpen empty("Bestand is gesloten", "");
    EXPECT_EQ(std::string(empty.Message), "Bestand is gesloten\n");
    EXPECT_STREQ(empty.what(), "Bestand is gesloten\n");
}

// Which handlers must catch which class, and which must not.
template <class Thrown>
std::vector<std::string> CaughtBy() {
    std::vector<std::string> caught;
    auto tryCatch = [&](auto tag, const char* name) {
        using Handler = typename decltype(tag)::type;
        try {
            throw Thrown("m", "l");
        } catch (const Handler&) {
            caught.push_back(name);
        } catch (...) {
        }
    };
    tryCatch(std::type_identity<Exception>{}, "Exception");
    tryCatch(std::type_identity<ztlib::EZelto>{}, "EZelto");
    tryCatch(std::type_identity<ztlib::EMLogic>{}, "EMLogic");
    tryCatch(std::type_identity<ztlib::EMRuntime>{}, "EMRuntime");
    tryCatch(std::type_identity<ztlib::EMRFile>{}, "EMRFile");
    tryCatch(std::type_identity<ztlib::EMRDll>{}, "EMRDll");
    return caught;
}

TEST(EZelto, HandlersCatchTheirBranchOnly) {
    using V = std::vector<std::string>;
    EXPECT_EQ(CaughtBy<ztlib::EZelto>(), (V{"Exception", "EZelto"}));
    EXPECT_EQ(CaughtBy<ztlib::EMLogic>(), (V{"Exception", "EZelto", "EMLogic"}));
    EXPECT_EQ(CaughtBy<ztlib::EMLOutOfRange>(), (V{"Exception", "EZelto", "EMLogic"}));
    EXPECT_EQ(CaughtBy<ztlib::EMLInvalidArgument>(), (V{"Exception", "EZelto", "EMLogic"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRuntime>(), (V{"Exception", "EZelto", "EMRuntime"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRCorrupt>(), (V{"Exception", "EZelto", "EMRuntime"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRDllLoad>(), (V{"Exception", "EZelto", "EMRuntime", "EMRDll"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRDllAddress>(), (V{"Exception", "EZelto", "EMRuntime", "EMRDll"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRFileOpen>(), (V{"Exception", "EZelto", "EMRuntime", "EMRFile"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRFileCorrupt>(), (V{"Exception", "EZelto", "EMRuntime", "EMRFile"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRChangeAdmin>(), (V{"Exception", "EZelto", "EMRuntime"}));
    EXPECT_EQ(CaughtBy<ztlib::EMRNoTty>(), (V{"Exception", "EZelto", "EMRuntime"}));
}

TEST(EZelto, ClassNameIsTheUnqualifiedName) {
    ztlib::EMRFileCorrupt e("x", "");
    const Exception& base = e;
    EXPECT_STREQ(base.ClassName(), "EMRFileCorrupt");
    EXPECT_STREQ(ztlib::EMLogic("x", "").ClassName(), "EMLogic");
    EXPECT_STREQ(ztlib::EZelto("x", "").ClassName(), "EZelto");
}

int Checked(int nr) {
    ZT_PRECONDITION(nr > 0);
    return nr;
}

int CheckedWithMessage(int nr) {
    ZT_PRECONDITION_MSG(nr < 10, "te groot");
    return nr;
}

TEST(EZelto, BrokenPreconditionRaisesLogicWithConditionAndSourceLine) {
    EXPECT_EQ(Checked(3), 3);
    try {
        Checked(0);
        FAIL() << "no exception";
    } catch (const ztlib::EMRuntime&) {
        FAIL() << "caught as a run-time failure";
    } catch (const ztlib::EMLogic& e) {
        std::string text = e.Message;
        const std::string head = "Voorwaarde niet voldaan: nr > 0\n";
        ASSERT_EQ(text.substr(0, head.size()), head);
        std::string location = text.substr(head.size());
        EXPECT_NE(location.find("ezelto_test.cpp: "), std::string::npos) << location;
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(location.back()))) << location;
    }
    try {
        CheckedWithMessage(12);
        FAIL() << "no exception";
    } catch (const ztlib::EZelto& e) {
        std::string text = e.Message;
        EXPECT_EQ(text.substr(0, text.find('\n')), "Voorwaarde niet voldaan: nr < 10 msg: te groot");
    }
}

TEST(EZelto, OperationLocationNamesOperationFileAndLine) {
    AnsiString location = ZT_OPERATION_LOCATION("ztlib::RecordFileImpl::Open");
    std::string s = location;
    EXPECT_EQ(s.rfind("ztlib::RecordFileImpl::Open ", 0), 0u) << s;
    EXPECT_NE(s.find("ezelto_test.cpp: "), std::string::npos) << s;
}

}  // namespace
