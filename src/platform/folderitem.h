#pragma once
// A file-system entry as the program's routines use it: it may name an entry
// that does not exist, and "none" (a default-constructed item) names nothing.
#include <QDateTime>
#include <QFile>
#include <QString>

namespace qs {

class FolderItem {
public:
    enum ErrorCode { NoError = 0, NotFound = 101 };

    FolderItem() = default;
    explicit FolderItem(const QString& path);

    bool isNone() const { return path_.isEmpty(); }
    explicit operator bool() const { return !isNone(); }

    QString path() const { return path_; }          // absolute path
    QString name() const;                            // last component
    // The name the user sees: the last component (extensions are shown).
    QString displayName() const { return name(); }
    FolderItem parent() const;
    FolderItem child(const QString& name) const;

    bool exists() const;          // a symlink counts, even a dangling one
    bool isDirectory() const;     // does not follow symlinks
    bool isSymLink() const;
    bool isReadable() const;
    bool isWriteable() const;
    // Protected against change and removal (the immutable or append-only
    // attribute); a symlink never is.
    bool isLocked() const;
    // False for a hidden entry: one whose name begins with ".".
    bool isVisible() const;
    qint64 length() const;
    QDateTime modificationDate() const;
    QFile::Permissions permissions() const;
    bool setPermissions(QFile::Permissions p) const;
    // 0 when the entry exists, 101 when it does not.
    int lastErrorCode() const { return exists() ? NoError : NotFound; }

    // True when both name an existing entry and, symlinks followed, the
    // entries are one and the same file, however each path is written.
    bool isSameFile(const FolderItem& o) const;

    bool operator==(const FolderItem& o) const { return path_ == o.path_; }
    bool operator!=(const FolderItem& o) const { return !(*this == o); }

private:
    QString path_;
};

} // namespace qs
