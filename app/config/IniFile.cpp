/*
 * Reads and writes INI files as an ordered list of sections, each holding an ordered list of
 * key/value entries. load checks the path and size, reads at most one byte past the limit and
 * hands the bytes to parse, which decodes the text, splits it into lines and builds the lists.
 * value, hasKey and hasSection then search those lists case-insensitively and take the first
 * match. setValue rejects names and values that would break the layout save writes.
 */
#include "IniFile.h"

#include "Win1252Text.h"

#include "text/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace config {
namespace {

bool isBlank(QChar c)
{
    // Only space and tab count as blanks; any other whitespace stays part of names and values.
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

IniFile IniFile::load(const QString &path)
{
    // Only a regular file is opened: a pipe or a device under the name
    // would block the reading or never end it.
    const QFileInfo info(path);
    // A dangling symbolic link is not treated as a missing file: it falls through to the isFile
    // test and throws.
    if (!info.exists() && !info.isSymLink())
        return IniFile();
    if (!info.isFile())
        throw Error(QStringLiteral("O arquivo de configuração %1 não é um arquivo comum.").arg(path));
    // The size is checked before opening. The bounded read below checks again, in case the file
    // grew in the meantime.
    if (info.size() > kMaxFileSize)
        throw Error(QStringLiteral("O arquivo de configuração %1 é grande demais (%2 bytes).").arg(path).arg(info.size()));
    QFile file(path);
    // A file that exists but cannot be opened reads like a missing one, with exists() false.
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    // Reading kMaxFileSize + 1 bytes shows a file over the limit as one byte too many without
    // reading all of it.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        throw Error(QStringLiteral("O arquivo de configuração %1 é grande demais.").arg(path));
    IniFile ini = parse(bytes);
    ini.exists_ = true;
    return ini;
}

IniFile IniFile::parse(const QByteArray &bytes)
{
    IniFile ini;
    // A file saved with a UTF-8 byte-order mark is UTF-8 text; any other is
    // Windows-1252. Lines end in CR LF, LF or CR alone.
    static const QByteArray bom("\xEF\xBB\xBF");
    // The byte-order mark is cut off before decoding, so it cannot end up in the first section's
    // name.
    QString text = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(bom.size())) : text::win1252::decode(bytes);
    // CR LF is replaced before lone CR, so each Windows line end counts as one break. Blank lines
    // left over are skipped by the loop.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    Section *current = nullptr;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        const QString line = trimBlanks(raw);
        // A line is a comment only when ';' is its first non-blank character; a ';' later in a
        // value stays part of the value.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // A header without ']' takes the rest of the line as its name; text after ']' is
            // dropped, so "[BD] x" names section "BD".
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            // Duplicate sections are all kept. findSection returns the first one, so later
            // duplicates are never read, but save still writes them.
            ini.sections_.append({trimBlanks(QStringView(line).mid(1, close - 1)), {}});
            // Appending may move the list's elements, but current is reset to the new last section
            // right after every append, so it never points to an old copy.
            current = &ini.sections_.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before the first section and lines without '=' are skipped. The split is at the
        // first '=', so "A=b=c" gives key A and value "b=c".
        if (eq < 0 || !current)
            continue;
        const QString key = trimBlanks(QStringView(line).left(eq));
        if (key.isEmpty())
            continue;
        QString value = trimBlanks(QStringView(line).mid(eq + 1));
        if (value.isNull())
            value = QStringLiteral(""); // present, empty: not the null of a missing key
        // Duplicate keys are all appended; value() returns the first one.
        current->entries.append({key, value});
    }
    return ini;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    // This depends on value() returning a null string only for a missing key, and an empty
    // non-null one for a key present without a value.
    return !value(section, key).isNull();
}

QString IniFile::value(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return QString();
    for (const Entry &e : s->entries)
        if (sameName(e.key, key))
            return e.value;
    return QString();
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (trimBlanks(section).isEmpty() || section.contains(u']') || hasLineBreak(section))
        throw Error(QStringLiteral("Nome de seção inválido para o arquivo de configuração: \"%1\".").arg(section));
    if (trimBlanks(key).isEmpty() || key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';')
        || hasLineBreak(key))
        throw Error(QStringLiteral("Nome de chave inválido para o arquivo de configuração: \"%1\".").arg(key));
    if (hasLineBreak(value))
        throw Error(QStringLiteral("O valor da chave %1 não pode conter quebras de linha.").arg(key));

    Section *target = nullptr;
    for (Section &s : sections_)
        if (sameName(s.name, section)) {
            target = &s;
            break;
        }
    if (!target) {
        // A new section keeps the caller's spelling. An existing one keeps the spelling it already
        // has.
        sections_.append({section, {}});
        target = &sections_.last();
    }
    for (Entry &e : target->entries)
        if (sameName(e.key, key)) {
            // Only the value changes; the stored spelling of the key name stays.
            e.value = value;
            return;
        }
    target->entries.append({key, value});
}

void IniFile::save(const QString &path) const
{
    QString text;
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        // A blank line separates sections; none comes before the first.
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += u'[' + sections_[i].name + QStringLiteral("]\r\n");
        for (const Entry &e : sections_[i].entries)
            text += e.key + u'=' + e.value + QStringLiteral("\r\n");
    }

    // Conversion happens before the file is opened, so an unencodable character throws before
    // anything is written.
    const QByteArray bytes = toWin1252(text, QStringLiteral("O conteúdo do arquivo de configuração"));

    // The file holds credentials: only its owner may read it, whatever the
    // permissions of the file it replaces.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. The permissions
    // are set before any data is written, and any failure leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2")
                        .arg(path, file.errorString()));
}

} // namespace config
