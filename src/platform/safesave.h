#pragma once
// A file that replaces its target only once every byte of it is on the disk.
// The bytes go to a temporary file beside the target, and the target is
// replaced in one rename only when every write, the flush, the sync and the
// rename itself said so. When any of them falls short (a full disk, a file
// grown beyond what the system allows), the temporary file is removed and
// the earlier target, if any, stays byte for byte as it was.
//
// QSaveFile alone does not do this: in Qt 6.4 its commit() renames even when
// its own last flush failed, it ignores a failed sync, and a write the disk
// takes only in part is no error to it. The program uses QSaveFile only
// through this class.
#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace qs {

class SafeSave final : public QIODevice {
public:
    explicit SafeSave(const QString& target);
    ~SafeSave() override;   // a file not committed is dropped

    // Creates the temporary file (write-only modes only); false when it
    // cannot be made.
    bool open(OpenMode mode) override;
    // Makes the written file the target. False, with the temporary file
    // removed and the target as it was, when a write fell short or the
    // flush, the sync or the rename fails.
    bool commit();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    // Drops the temporary file; the target stays as it was.
    void cancel();

    QSaveFile file_;
    bool fellShort_ = false;
};

} // namespace qs
