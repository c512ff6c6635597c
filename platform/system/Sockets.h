#pragma once
// A socket attached to an event: the event is set when the socket has one of
// the selected network events, so one wait covers sockets, stop events and the
// message queue together.
//
// Rules:
// - Attaching makes the socket non-blocking. A mask of 0 detaches it.
// - FD_READ is reported while unread data waits, FD_CLOSE once when the peer
//   closed (after the data before it was read), FD_ACCEPT while a connection
//   waits on a listening socket, FD_WRITE and FD_CONNECT once after attaching.
// - WSAEnumNetworkEvents returns the events recorded since the last call,
//   clears them and resets the event. Once the event is clear (a reset, or a
//   wait on an automatic-reset event), the next wait on it watches the socket
//   again, so data still unread by then sets the event again. A call of
//   WSAEnumNetworkEvents that finds nothing recorded also watches it again,
//   for callers that poll instead of waiting.
#include <cstdint>

#include "system/Sync.h"

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr int32_t FD_READ = 0x01;
constexpr int32_t FD_WRITE = 0x02;
constexpr int32_t FD_OOB = 0x04;
constexpr int32_t FD_ACCEPT = 0x08;
constexpr int32_t FD_CONNECT = 0x10;
constexpr int32_t FD_CLOSE = 0x20;

constexpr int FD_READ_BIT = 0;
constexpr int FD_WRITE_BIT = 1;
constexpr int FD_OOB_BIT = 2;
constexpr int FD_ACCEPT_BIT = 3;
constexpr int FD_CONNECT_BIT = 4;
constexpr int FD_CLOSE_BIT = 5;
constexpr int FD_MAX_EVENTS = 10;

struct WSANETWORKEVENTS {
    int32_t lNetworkEvents;
    int32_t iErrorCode[FD_MAX_EVENTS];  // errno of a failed connect or a reset connection
};

constexpr DWORD WSA_WAIT_EVENT_0 = WAIT_OBJECT_0;
constexpr DWORD WSA_WAIT_TIMEOUT = WAIT_TIMEOUT;
constexpr DWORD WSA_WAIT_FAILED = WAIT_FAILED;
constexpr DWORD WSA_INFINITE = INFINITE;

// Returns 0, or SOCKET_ERROR with GetLastError set.
int WSAEventSelect(SOCKET s, HANDLE event, int32_t networkEvents);
int WSAEnumNetworkEvents(SOCKET s, HANDLE event, WSANETWORKEVENTS* events);

// A manual-reset event, initially clear.
HANDLE WSACreateEvent();
BOOL WSACloseEvent(HANDLE event);
BOOL WSASetEvent(HANDLE event);
BOOL WSAResetEvent(HANDLE event);
DWORD WSAWaitForMultipleEvents(DWORD count, const HANDLE* events, BOOL waitAll, DWORD milliseconds,
                               BOOL alertable);
