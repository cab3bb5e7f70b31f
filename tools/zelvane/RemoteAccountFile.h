#pragma once
// The account file of zelvane remote and app-run's stand-in accounts:
// lines "service=ID", "login=EMAIL", "password=PW" (the web service's
// sign-in) and "cred.NAME=VALUE" (the storage service's credentials), mode
// 0600 only. Everything read is wiped from memory by the caller when done.
#include "apps/storage-client/server/RequestGenerationHelper.h"

#include <functional>
#include <string>

struct RemoteAccountFile
{
    std::string service;
    std::u16string login, password;
    RVCredentials credentials;
    // Zeroes the secrets.
    void wipe();
};

// False with *why (no path in it) when the file is missing, readable by
// others or not lines of that form.
bool readRemoteAccountFile(const std::string& path, RemoteAccountFile& out, std::string* why);

// Turns the main run loop (polling its sources every millisecond, on the
// system's time also under a virtual clock) until done says so, for at most
// seconds; false when it did not.
bool turnRunLoopUntil(const std::function<bool()>& done, double seconds = 120);
