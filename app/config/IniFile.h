#pragma once

#include "Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace config {

// "kebocfg.ini" and files like it, read as the Windows profile functions
// read them:
// - the file is Windows-1252 text with CRLF or LF line ends;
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
    // empty IniFile whose exists() is false.
    static IniFile load(const QString &path);
    static IniFile parse(const QByteArray &bytes);

    bool exists() const { return exists_; }

    QString value(const QString &section, const QString &key) const;

    // Sets a key, adding the section and the key at the end when they are
    // new. Throws Error for names that cannot be written (empty, with '=',
    // ']' or a line break where the layout forbids them) and for a value
    // with a line break.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes every section in order, Windows-1252 with CRLF, a blank line
    // between sections. Throws Error for a character Windows-1252 lacks or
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
