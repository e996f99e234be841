#pragma once
// The two records the update list is read into: one entry of the list (an
// update file offered for the program) and one message from the maker.
// Plain data; the list reader fills them, the updates window and the
// download read them.
#include <QString>
#include "platform/types.h"

struct UpdateObj {
    bool Installed = false;     // the download start passes over it
    QString App;                // product, as the list wrote it
    QString Platform;           // platform, as the list wrote it
    QString Title;
    QString Description;
    Integer MajorVer = 0;
    Integer MinorVer = 0;
    Integer BugVer = 0;
    Integer BuildNum = 0;
    QString WebFolder;          // folder of the file on the update server
    QString WebFilename;        // its name there and on the desktop
    QString InstallFolder;
    QString InstalledName;
    bool IsApp = false;
    bool FileMustExistAtDestination = false;
    bool ReplaceExistingFile = false;
    bool RequiresTVtoReLaunch = false;

    friend bool operator==(const UpdateObj&, const UpdateObj&) = default;
};

struct MessageObj {
    QString IDStamp;            // a message is shown once per stamp
    bool OnlyOnce = false;      // read from the list; nothing consults it
    QString Message;

    friend bool operator==(const MessageObj&, const MessageObj&) = default;
};
