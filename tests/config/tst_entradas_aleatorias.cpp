// Seeded random inputs for the configuration reader and the unpacking of
// packed values: whatever the bytes, reading never crashes, hangs or lets a
// line break into a value; a file written in any of the accepted shapes
// (Windows-1252 or UTF-8 with its mark, CR LF, LF or CR line ends, blanks
// around names and values, names in any case) reads back every key; packing
// and unpacking give the text back; any damaged packed value either
// unpacks to some text or is refused with UnpackError.
//
// The seed is printed; TALVO_SEED repeats a run.

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include "text/Win1252.h"

#include <QRandomGenerator>
#include <QtTest>

using config::IniFile;

namespace {

quint32 seed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("TALVO_SEED").toUInt(&ok);
    return ok ? s : 20261212u;
}

// Characters that Windows-1252 holds, weighted towards the ones that shape
// a configuration file.
QChar randomChar(QRandomGenerator &r, bool nameOnly)
{
    static const QString structure = QStringLiteral("[]=; \t");
    static const QString accents = QString::fromUtf8("áéíóúçãõÁÉÇ€ŠŽœ¿");
    switch (r.bounded(nameOnly ? 3 : 5)) {
    case 0:
        return QChar(u'A' + r.bounded(26));
    case 1:
        return QChar(u'0' + r.bounded(10));
    case 2:
        return accents[r.bounded(int(accents.size()))];
    case 3:
        return structure[r.bounded(int(structure.size()))];
    default:
        return QChar(u' ' + r.bounded(95));
    }
}

QString randomText(QRandomGenerator &r, int maxLength, bool nameOnly)
{
    QString out;
    const int n = r.bounded(maxLength + 1);
    for (int i = 0; i < n; ++i)
        out += randomChar(r, nameOnly);
    return out;
}

// A name the file layout can carry: no blanks at its ends, nothing that
// would end it early.
QString randomName(QRandomGenerator &r)
{
    QString name;
    while (name.isEmpty())
        name = randomText(r, 12, true);
    return name;
}

// A value as the reader returns it: no blanks at its ends, no line break.
QString randomValue(QRandomGenerator &r)
{
    QString v = randomText(r, 40, false);
    while (!v.isEmpty() && (v.front() == u' ' || v.front() == u'\t'))
        v.remove(0, 1);
    while (!v.isEmpty() && (v.back() == u' ' || v.back() == u'\t'))
        v.chop(1);
    return v;
}

QString randomCase(QRandomGenerator &r, const QString &name)
{
    QString out;
    for (QChar c : name)
        out += r.bounded(2) ? c.toLower() : c.toUpper();
    return out;
}

} // namespace

class TstEntradasAleatorias : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qInfo("seed %u (TALVO_SEED repeats it)", seed()); }

    // Arbitrary bytes, mostly the ones that matter to the layout.
    void readerTakesAnyBytes()
    {
        QRandomGenerator r(seed());
        static const QByteArray pieces[] = {"[", "]", "=", ";", "\r", "\n", "\r\n", " ", "\t", "\xEF\xBB\xBF",
                                            "\xC3", "\x80", "\x81", "\xFF", "[S]", "K=", "\0"};
        for (int round = 0; round < 100000; ++round) {
            QByteArray bytes;
            const int n = r.bounded(60);
            for (int i = 0; i < n; ++i) {
                if (r.bounded(3) == 0)
                    bytes += char(r.bounded(256));
                else
                    bytes += pieces[r.bounded(int(std::size(pieces)))];
            }
            const IniFile ini = IniFile::parse(bytes);
            for (const char *section : {"S", "", "["})
                for (const char *key : {"K", "", "="}) {
                    const QString v = ini.value(QString::fromLatin1(section), QString::fromLatin1(key));
                    QVERIFY2(!v.contains(u'\r') && !v.contains(u'\n'), bytes.toHex().constData());
                }
        }
    }

    // A file written by hand in any accepted shape reads back whole.
    void everyShapeReadsBack()
    {
        QRandomGenerator r(seed() + 1);
        static const char *ends[] = {"\r\n", "\n", "\r"};
        for (int round = 0; round < 10000; ++round) {
            QList<std::pair<QString, QList<std::pair<QString, QString>>>> sections;
            const int nSections = 1 + r.bounded(4);
            for (int s = 0; s < nSections; ++s) {
                QString name;
                do
                    name = randomName(r);
                while (name.contains(u']') || name.startsWith(u';') || name.contains(u'[')
                       || std::any_of(sections.begin(), sections.end(), [&](const auto &e) {
                              return e.first.compare(name, Qt::CaseInsensitive) == 0;
                          }));
                QList<std::pair<QString, QString>> keys;
                const int nKeys = r.bounded(5);
                for (int k = 0; k < nKeys; ++k) {
                    QString key;
                    do
                        key = randomName(r);
                    while (key.contains(u'=') || key.startsWith(u'[') || key.startsWith(u';')
                           || std::any_of(keys.begin(), keys.end(), [&](const auto &e) {
                                  return e.first.compare(key, Qt::CaseInsensitive) == 0;
                              }));
                    keys.append({key, randomValue(r)});
                }
                sections.append({name, keys});
            }
            const QString end = QString::fromLatin1(ends[r.bounded(3)]);
            const bool utf8 = r.bounded(2);
            QString text;
            for (const auto &[name, keys] : sections) {
                text += QString(r.bounded(3), u' ') + u'[' + randomCase(r, name) + u']' + end;
                for (const auto &[key, value] : keys)
                    text += QString(r.bounded(2), u'\t') + key + QString(r.bounded(2), u' ') + u'='
                        + QString(r.bounded(2), u' ') + value + QString(r.bounded(2), u' ') + end;
                if (r.bounded(2))
                    text += QStringLiteral("; comentário") + end;
            }
            const QByteArray bytes = utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : text::win1252::encode(text);
            const IniFile ini = IniFile::parse(bytes);
            for (const auto &[name, keys] : sections) {
                QVERIFY(ini.hasSection(name));
                for (const auto &[key, value] : keys)
                    QVERIFY2(ini.value(randomCase(r, name), randomCase(r, key)) == value,
                             qPrintable(QStringLiteral("round %1: [%2] %3").arg(round).arg(name, key)));
            }
        }
    }

    // Packing and unpacking give every text back under either key.
    void packUnpackRoundTrip()
    {
        QRandomGenerator r(seed() + 2);
        for (int round = 0; round < 10000; ++round) {
            const QString plain = randomText(r, 30, false);
            const QString section = r.bounded(2) ? QStringLiteral("BD_PESQUISADOR") : QStringLiteral("BD_REITORIA");
            QByteArray salt(8, 0), iv(8, 0);
            for (int i = 0; i < 8; ++i) {
                salt[i] = char(r.bounded(256));
                iv[i] = char(r.bounded(256));
            }
            const QString packed = config::Empacota(plain, config::unpackKeyFor(section), salt, iv);
            QCOMPARE(config::Desempacota(packed, config::unpackKeyFor(section)), plain);
        }
    }

    // Random and damaged packed values: some text or UnpackError, nothing else.
    void unpackTakesAnyText()
    {
        QRandomGenerator r(seed() + 3);
        static const QString alphabet =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n -_.*");
        const QString key = config::unpackKeyFor(QStringLiteral("BD_REITORIA"));
        const QString good = config::Empacota(QStringLiteral("masterkey"), key);
        int unpacked = 0;
        int refused = 0;
        for (int round = 0; round < 50000; ++round) {
            QString text;
            if (round % 2 == 0) {
                const int n = r.bounded(80);
                for (int i = 0; i < n; ++i)
                    text += alphabet[r.bounded(int(alphabet.size()))];
            } else {
                // The good value with a few characters changed, cut or added.
                text = good;
                for (int edits = 1 + r.bounded(3); edits > 0; --edits) {
                    const int at = r.bounded(int(text.size()) + 1);
                    switch (r.bounded(3)) {
                    case 0:
                        if (at < text.size())
                            text[at] = alphabet[r.bounded(int(alphabet.size()))];
                        break;
                    case 1:
                        text.truncate(at);
                        break;
                    default:
                        text.insert(at, alphabet[r.bounded(int(alphabet.size()))]);
                    }
                }
            }
            try {
                const QString plain = config::Desempacota(text, key);
                QVERIFY(plain.size() <= text.size());
                ++unpacked;
            } catch (const config::UnpackError &) {
                ++refused;
            }
        }
        // Both outcomes occur: the inputs reach past the first check.
        QVERIFY(unpacked > 100);
        QVERIFY(refused > 100);
    }
};

QTEST_GUILESS_MAIN(TstEntradasAleatorias)
#include "tst_entradas_aleatorias.moc"
