#pragma once
// A file received from outside and saved under a name in a folder, such that
// nothing half-written ever bears that name: the bytes go to a temporary
// file in the target's folder, and only a complete file replaces the target,
// in one step. Until then an earlier file of that name stays as it was. The
// temporary file is unnamed where the file system allows it, so that nothing
// at all is left whatever ends the program; elsewhere it is a hidden file
// beside the target, removed at every end the program lives to see. The
// saved file is readable by everyone and executable by no one
// (mode 0644 less the bits the user's umask clears); nothing here opens or
// runs it. A relative target is taken in the working folder, whatever it
// begins with.
//
// A symbolic link, a folder or anything else that is not a plain file at the
// target is never followed, emptied or replaced.
#include <QByteArray>
#include <QString>

namespace qs {

class DownloadFile {
public:
    explicit DownloadFile(const QString& target = QString());
    ~DownloadFile();   // an unfinished temporary file is removed
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Whether a download may be saved at path: its folder is a folder that
    // can be written, and path names nothing yet or a plain file that is not
    // locked against change.
    static bool canSaveAt(const QString& path);

    QString target() const { return target_; }
    void setTarget(const QString& target);
    // The hidden temporary file while one is open on a file system without
    // unnamed files, else empty.
    QString temporaryPath() const { return temp_; }
    bool isOpen() const { return fd_ >= 0; }
    // Bytes written so far.
    qint64 size() const { return size_; }

    // Starts a new temporary file in the target's folder (one that was open
    // is removed first). False when the target cannot be saved at or the file
    // cannot be made.
    bool open();
    // Appends bytes; false (and the temporary file removed) when they cannot
    // all be written.
    bool write(const char* data, qint64 n);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Makes the complete temporary file the target: given mode 0644 less
    // the umask's bits, then put in the target's place in one step and
    // closed. False, with the temporary file removed and the target as it
    // was, when any step fails or the target has meanwhile become something
    // other than a plain file.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

private:
    QString target_;
    QString temp_;
    int fd_ = -1;
    qint64 size_ = 0;
};

} // namespace qs
