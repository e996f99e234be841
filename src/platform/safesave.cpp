#include "platform/safesave.h"
#include <unistd.h>

namespace qs {

SafeSave::SafeSave(const QString& target) : file_(target)
{
    // Never write into the target itself, not even where no temporary file
    // can be made beside it.
    file_.setDirectWriteFallback(false);
}

SafeSave::~SafeSave() { cancel(); }

bool SafeSave::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
    fellShort_ = false;
    if (!file_.open(WriteOnly)) return false;
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SafeSave::writeData(const char* data, qint64 len)
{
    // A write the disk takes only in part sets no error in the file; once one
    // has, no later byte may make the file look whole.
    if (fellShort_) return -1;
    const qint64 n = file_.write(data, len);
    if (n != len) fellShort_ = true;
    return n;
}

bool SafeSave::commit()
{
    if (!isOpen()) return false;
    QIODevice::close();
    if (fellShort_ || !file_.flush() || ::fsync(file_.handle()) != 0) {
        cancel();
        return false;
    }
    return file_.commit();
}

void SafeSave::cancel()
{
    if (isOpen()) QIODevice::close();
    if (!file_.isOpen()) return;
    // A cancelled file's commit removes it at once and renames nothing.
    file_.cancelWriting();
    file_.commit();
}

} // namespace qs
