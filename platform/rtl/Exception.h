#pragma once
// The exception family of the run-time layer (Exception, EConvertError,
// ERangeError, ...). Every class reports its unqualified
// name through ClassName(), which callers print and compare.
#include <cstdint>
#include <exception>

#include "rtl/AnsiString.h"

class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& message) : Message(message) {}
    ~Exception() override = default;
    const char* what() const noexcept override { return Message.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

    AnsiString Message;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                          \
    class Name : public Base {                                   \
    public:                                                      \
        using Base::Base;                                        \
        const char* ClassName() const override { return #Name; } \
    }

RTL_EXCEPTION_CLASS(EAbort, Exception);
RTL_EXCEPTION_CLASS(EConvertError, Exception);
RTL_EXCEPTION_CLASS(EExternal, Exception);
RTL_EXCEPTION_CLASS(EIntError, EExternal);
RTL_EXCEPTION_CLASS(ERangeError, EIntError);
RTL_EXCEPTION_CLASS(EIntOverflow, EIntError);
RTL_EXCEPTION_CLASS(EDivByZero, EIntError);
RTL_EXCEPTION_CLASS(EMathError, EExternal);
RTL_EXCEPTION_CLASS(EZeroDivide, EMathError);
RTL_EXCEPTION_CLASS(EOverflow, EMathError);
RTL_EXCEPTION_CLASS(EInvalidOp, EMathError);
RTL_EXCEPTION_CLASS(EAccessViolation, EExternal);
RTL_EXCEPTION_CLASS(EOutOfMemory, Exception);
RTL_EXCEPTION_CLASS(EInvalidPointer, Exception);
RTL_EXCEPTION_CLASS(EInvalidCast, Exception);
RTL_EXCEPTION_CLASS(EInvalidOperation, Exception);
RTL_EXCEPTION_CLASS(ENotSupportedException, Exception);
RTL_EXCEPTION_CLASS(EInOutError, Exception);
RTL_EXCEPTION_CLASS(EStreamError, Exception);
RTL_EXCEPTION_CLASS(EFileStreamError, EStreamError);
RTL_EXCEPTION_CLASS(EFCreateError, EFileStreamError);
RTL_EXCEPTION_CLASS(EFOpenError, EFileStreamError);
RTL_EXCEPTION_CLASS(EReadError, EStreamError);
RTL_EXCEPTION_CLASS(EWriteError, EStreamError);
RTL_EXCEPTION_CLASS(EStringListError, Exception);
RTL_EXCEPTION_CLASS(EListError, Exception);
// A call of the operating system failed; ErrorCode is the system's error
// code for it (0 when none is known).
class EOSError : public Exception {
public:
    explicit EOSError(const AnsiString& message, uint32_t errorCode = 0)
        : Exception(message), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EOSError"; }

    uint32_t ErrorCode;
};
RTL_EXCEPTION_CLASS(EVariantError, Exception);
RTL_EXCEPTION_CLASS(EThread, Exception);
RTL_EXCEPTION_CLASS(EPrinter, Exception);
RTL_EXCEPTION_CLASS(ERegistryException, Exception);
RTL_EXCEPTION_CLASS(EIniFileException, Exception);
RTL_EXCEPTION_CLASS(ESocketError, Exception);
RTL_EXCEPTION_CLASS(EVariantConvertError, EVariantError);
RTL_EXCEPTION_CLASS(EComponentError, Exception);
RTL_EXCEPTION_CLASS(EPropertyError, Exception);
RTL_EXCEPTION_CLASS(EResNotFound, Exception);
RTL_EXCEPTION_CLASS(EDateTimeError, Exception);

namespace Sysutils {
using ::EAbort;
using ::EConvertError;
using ::EInOutError;
using ::ERangeError;
using ::Exception;
}  // namespace Sysutils
