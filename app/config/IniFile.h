#pragma once

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace config {

// "kebocfg.ini" and files like it, read as the Windows profile functions
// read them:
// - the file is Windows-1252 text (UTF-8 when it starts with the UTF-8
//   byte-order mark) with CRLF, LF or CR line ends;
// - "[NAME]" opens a section, "KEY=VALUE" adds a key to it; blanks (spaces
//   and tabs) around names and values are dropped, the value keeps any
//   quotation marks;
// - lines starting with ';' are comments; lines without '=' outside a
//   section header, and keys before the first section, are ignored;
// - section and key names match without regard to letter case;
// - when a section appears twice only the first is read, and when a key
//   appears twice in it the first one wins;
// - a missing file, section or key reads as the empty text.
class IniFile {
public:
    // Reads path; a file that does not exist (or cannot be read) gives an
    // empty IniFile whose exists() is false. Throws Error, without reading,
    // when the name is not a regular file (a folder, a pipe, a device) or
    // the file is larger than kMaxFileSize.
    static IniFile load(const QString &path);
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static IniFile parse(const QByteArray &bytes);

    bool exists() const { return exists_; }

    // The value of a key: a null QString when the section or the key is
    // missing, an empty (not null) one for a key present without a value.
    QString value(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    // Sets a key, adding the section and the key at the end when they are
    // new. Throws Error for names that cannot be written (empty, with '=',
    // ']' or a line break where the layout forbids them) and for a value
    // with a line break.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes every section in order, Windows-1252 with CRLF, a blank line
    // between sections, readable and writable by the file's owner only. Throws Error for a character Windows-1252 lacks or
    // a file that cannot be written; the previous file is then untouched.
    void save(const QString &path) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;

    QList<Section> sections_;
    bool exists_ = false;
};

} // namespace config
