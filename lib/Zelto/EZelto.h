#pragma once
// The library's exception family. Every class carries one text: the message, a
// line feed and the location, so a handler can show both at once. The classes
// differ only in type, so callers catch a whole branch of the tree.
//
// Naming rule the packages follow for their own classes: a name starting with
// EML derives from EMLogic (a programming error), one starting with EMR from
// EMRuntime (a failure of the environment).
#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace ztlib {

class EZelto : public Exception {
public:
    EZelto(const AnsiString& message, const AnsiString& location) : Exception(message + "\n" + location) {}
    const char* ClassName() const override { return "EZelto"; }
};

#define ZT_EZELTO_CLASS(Name, Base)                                                              \
    class Name : public Base {                                                                   \
    public:                                                                                      \
        Name(const AnsiString& message, const AnsiString& location) : Base(message, location) {} \
        const char* ClassName() const override { return #Name; }                                 \
    }

ZT_EZELTO_CLASS(EMLogic, EZelto);
ZT_EZELTO_CLASS(EMLOutOfRange, EMLogic);
ZT_EZELTO_CLASS(EMLInvalidArgument, EMLogic);
ZT_EZELTO_CLASS(EMRuntime, EZelto);
ZT_EZELTO_CLASS(EMRCorrupt, EMRuntime);
ZT_EZELTO_CLASS(EMRDll, EMRuntime);
ZT_EZELTO_CLASS(EMRDllLoad, EMRDll);
ZT_EZELTO_CLASS(EMRDllAddress, EMRDll);
ZT_EZELTO_CLASS(EMRFile, EMRuntime);
ZT_EZELTO_CLASS(EMRFileOpen, EMRFile);
ZT_EZELTO_CLASS(EMRFileCorrupt, EMRFile);
ZT_EZELTO_CLASS(EMRChangeAdmin, EMRuntime);
ZT_EZELTO_CLASS(EMRNoTty, EMRuntime);

// "file: line" of the calling source line, the location of a broken precondition.
#define ZT_SOURCE_LOCATION (AnsiString(__FILE__) + ": " + AnsiString(__LINE__))

// "Class::Operation file: line", the location of a failure inside an operation.
#define ZT_OPERATION_LOCATION(qualifiedOperation) (AnsiString(qualifiedOperation) + " " + ZT_SOURCE_LOCATION)

// A broken precondition: EMLogic with the condition as the source writes it.
#define ZT_PRECONDITION(condition)                                                              \
    do {                                                                                        \
        if (!(condition))                                                                       \
            throw ::ztlib::EMLogic("Voorwaarde niet voldaan: " #condition, ZT_SOURCE_LOCATION); \
    } while (0)

// The same with an explanation: "... <condition> msg: <explanation>".
#define ZT_PRECONDITION_MSG(condition, explanation)                                                    \
    do {                                                                                               \
        if (!(condition))                                                                              \
            throw ::ztlib::EMLogic(                                                                    \
                AnsiString("Voorwaarde niet voldaan: " #condition " msg: ") + AnsiString(explanation), \
                ZT_SOURCE_LOCATION);                                                                   \
    } while (0)

}  // namespace ztlib
