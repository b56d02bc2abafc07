// kebocfg: packs and unpacks the credentials of "kebocfg.ini" and writes a
// complete file for an installation. Arguments are UTF-8; packed texts are
// Windows-1252. Every error prints one line on stderr and exits with 2.

#include "config/Desempacota.h"
#include "config/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

// Exit status for every failure; each command returns 0 on success.
constexpr int kFailure = 2;

const char kUsage[] =
    "Uso:\n"
    "  kebocfg pack SEÇÃO TEXTO [--salt HEX16] [--iv HEX16]\n"
    "      imprime TEXTO empacotado com a chave da seção (sal e vetor aleatórios\n"
    "      quando não forem dados; 16 dígitos hexadecimais cada)\n"
    "  kebocfg unpack SEÇÃO VALOR\n"
    "      imprime o texto de um valor empacotado\n"
    "  kebocfg write ARQUIVO --local CAMINHO --central SERVIDOR:CAMINHO|CAMINHO\n"
    "                --user USUÁRIO --password SENHA|- [--ctype CONJUNTO]\n"
    "      grava um kebocfg.ini completo (seções BD_PESQUISADOR e BD_REITORIA),\n"
    "      legível só pelo dono; com \"--password -\" a senha é lida da entrada padrão\n"
    "Um \"--\" encerra as opções (para um TEXTO que comece por \"--\").\n";

// An error with its message for stderr; usage errors also print the usage.
struct Failure {
    QString message;
    // Set only for an unknown command or option; main then prints the usage text after the
    // message.
    bool usage = false;
};

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The UTF-8 bytes are written as they are, with no conversion to the console's code page.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

struct Arguments {
    QStringList positional;
    QMap<QString, QString> options;
};

// Splits args into positional arguments and "--name value" options, the
// options restricted to allowed. After "--" every argument is positional
// (for a text that starts with "--").
Arguments parse(const QStringList &args, const QSet<QString> &allowed)
{
    Arguments out;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Only the first "--" ends the options; a later "--" is kept as a positional argument.
        if (!optionsEnded && arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // Only a "--" prefix marks an option, so "-x" or "-" alone is positional.
        if (optionsEnded || !arg.startsWith(QStringLiteral("--"))) {
            out.positional << arg;
            continue;
        }
        const QString name = arg.mid(2);
        if (!allowed.contains(name))
            throw Failure{QStringLiteral("opção desconhecida: %1").arg(arg), true};
        // A repeated option is an error rather than the last value winning.
        if (out.options.contains(name))
            throw Failure{QStringLiteral("opção repetida: %1").arg(arg)};
        if (i + 1 >= args.size())
            throw Failure{QStringLiteral("falta o valor da opção %1").arg(arg)};
        // The next argument is always taken as the value, even when it starts with "--": "--user
        // --x" sets user to "--x".
        out.options.insert(name, args[++i]);
    }
    return out;
}

void expectPositional(const Arguments &args, const QStringList &names)
{
    // The first missing name is reported: a single positional argument for SEÇÃO TEXTO gives
    // "falta o argumento TEXTO".
    if (args.positional.size() < names.size())
        throw Failure{QStringLiteral("falta o argumento %1").arg(names[args.positional.size()])};
    if (args.positional.size() > names.size())
        throw Failure{QStringLiteral("argumento a mais: %1").arg(args.positional[names.size()])};
}

QString required(const Arguments &args, const QString &name)
{
    if (!args.options.contains(name))
        throw Failure{QStringLiteral("falta o argumento --%1").arg(name)};
    return args.options.value(name);
}

// 8 bytes from exactly 16 hexadecimal digits, or random bytes when the
// option is absent.
QByteArray hexOption(const Arguments &args, const QString &name)
{
    // Either way the caller gets 8 bytes, which is what Empacota requires.
    if (!args.options.contains(name))
        return config::randomBytes(8);
    const QString text = args.options.value(name);
    // Exactly 16 hexadecimal digits are required, so fromHex always yields 8 bytes.
    bool hex = text.size() == 16;
    for (QChar c : text)
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!hex)
        throw Failure{QStringLiteral("--%1 deve ter exatamente 16 dígitos hexadecimais: \"%2\"").arg(name, text)};
    // toLatin1 loses nothing here, since every character has been checked to be a hexadecimal
    // digit.
    return QByteArray::fromHex(text.toLatin1());
}

int pack(const QStringList &rest)
{
    const Arguments args = parse(rest, {QStringLiteral("salt"), QStringLiteral("iv")});
    expectPositional(args, {QStringLiteral("SEÇÃO"), QStringLiteral("TEXTO")});
    const QByteArray salt = hexOption(args, QStringLiteral("salt"));
    const QByteArray iv = hexOption(args, QStringLiteral("iv"));
    const QString &section = args.positional[0];
    // A section without its own key gets the empty key from unpackKeyFor, and packing still goes
    // ahead with it.
    print(stdout, config::Empacota(args.positional[1], config::unpackKeyFor(section), salt, iv) + u'\n');
    return 0;
}

int unpack(const QStringList &rest)
{
    const Arguments args = parse(rest, {});
    expectPositional(args, {QStringLiteral("SEÇÃO"), QStringLiteral("VALOR")});
    const QString &section = args.positional[0];
    // A malformed value or an unencodable key throws config::Error, which reaches main's second
    // handler.
    print(stdout, config::Desempacota(args.positional[1], config::unpackKeyFor(section)) + u'\n');
    return 0;
}

void writeSection(config::IniFile &ini, const QString &section, const QString &tipo, const QString &ip,
                  const QString &caminho, const QString &user, const QString &password, const QString &ctype)
{
    const QString key = config::unpackKeyFor(section);
    ini.setValue(section, QStringLiteral("TIPOCON"), tipo);
    ini.setValue(section, QStringLiteral("IP"), ip);
    ini.setValue(section, QStringLiteral("CAMINHO"), caminho);
    // Each Empacota call draws its own salt and vector, so USER and PASS, and the same user in
    // both sections, pack to different texts.
    ini.setValue(section, QStringLiteral("USER"), config::Empacota(user, key));
    ini.setValue(section, QStringLiteral("PASS"), config::Empacota(password, key));
    ini.setValue(section, QStringLiteral("CTYPE"), ctype);
    // SQLROLE is written as present with an empty value ("SQLROLE=").
    ini.setValue(section, QStringLiteral("SQLROLE"), QString());
    ini.setValue(section, QStringLiteral("COMPACTAR"), QStringLiteral("N"));
}

int write(const QStringList &rest)
{
    const Arguments args = parse(rest, {QStringLiteral("local"), QStringLiteral("central"), QStringLiteral("user"),
                                        QStringLiteral("password"), QStringLiteral("ctype")});
    expectPositional(args, {QStringLiteral("ARQUIVO")});
    const QString local = required(args, QStringLiteral("local"));
    const QString central = required(args, QStringLiteral("central"));
    const QString user = required(args, QStringLiteral("user"));
    QString password = required(args, QStringLiteral("password"));
    if (password == u"-") {
        // The password on standard input, so that it never shows in the list of processes.
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            throw Failure{QStringLiteral("não foi possível ler a senha da entrada padrão")};
        // Only the first line is read, up to 4096 bytes; the rest of the input is ignored.
        QByteArray line = input.readLine(4096);
        // LF is removed first, then CR, so both LF and CR LF line ends work.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // Nothing piped in (an empty input, or a command before the pipe that
        // failed) would store an empty password that no connection accepts.
        if (line.isEmpty())
            throw Failure{QStringLiteral("nenhuma senha na entrada padrão (\"--password -\" lê a senha da primeira "
                                         "linha da entrada padrão, que estava vazia)")};
        password = QString::fromUtf8(line);
    }
    // WIN1252 is used when --ctype is not given.
    const QString ctype = args.options.value(QStringLiteral("ctype"), QStringLiteral("WIN1252"));
    if (local.isEmpty())
        throw Failure{QStringLiteral("--local não pode ser vazio")};
    if (central.isEmpty())
        throw Failure{QStringLiteral("--central não pode ser vazio")};

    // A path alone (no ':' or a drive letter before the first one) is a
    // local database; otherwise the text before the first ':' is the server,
    // possibly with Firebird's "/port" suffix.
    const qsizetype colon = central.indexOf(u':');
    // "C:\db\x.fdb" has its colon at 1 after a letter, so it is LOCAL. "srv:C:\db" gives REDE with
    // host "srv" and path "C:\db". In "srv/3050:/db" the host is "srv/3050".
    const bool plainPath = colon < 0 || (colon == 1 && central[0].isLetter());
    QString tipo = QStringLiteral("LOCAL");
    QString host;
    QString path = central;
    if (!plainPath) {
        tipo = QStringLiteral("REDE");
        host = central.left(colon);
        path = central.mid(colon + 1);
        // ":path" and "srv:" are refused, since one side of the colon is empty.
        if (host.isEmpty() || path.isEmpty())
            throw Failure{QStringLiteral("--central deve ser SERVIDOR:CAMINHO ou um caminho: \"%1\"").arg(central)};
    }

    config::IniFile ini;
    // BD_PESQUISADOR is always LOCAL on the --local path with an empty IP; only BD_REITORIA takes
    // the parsed --central.
    writeSection(ini, QStringLiteral("BD_PESQUISADOR"), QStringLiteral("LOCAL"), QString(), local, user, password,
                 ctype);
    writeSection(ini, QStringLiteral("BD_REITORIA"), tipo, host, path, user, password, ctype);
    // A value with a line break makes setValue throw config::Error, and a failed write makes save
    // throw it; main prints either one.
    ini.save(args.positional[0]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);

    try {
        // value(0) gives an empty string when there are no arguments, which leads to "falta o
        // comando".
        const QString command = args.value(0);
        const QStringList rest = args.mid(1);
        if (command == u"pack")
            return pack(rest);
        if (command == u"unpack")
            return unpack(rest);
        if (command == u"write")
            return write(rest);
        if (command == u"--help" || command == u"-h") {
            print(stdout, QString::fromUtf8(kUsage));
            return 0;
        }
        // An unknown or missing command prints the usage text after the message.
        throw Failure{command.isEmpty() ? QStringLiteral("falta o comando")
                                        : QStringLiteral("comando desconhecido: %1").arg(command),
                      true};
    } catch (const Failure &f) {
        print(stderr, QStringLiteral("kebocfg: ") + f.message + u'\n');
        if (f.usage)
            print(stderr, QString::fromUtf8(kUsage));
    } catch (const config::Error &e) {
        print(stderr, QStringLiteral("kebocfg: ") + e.message() + u'\n');
    }
    // Reached only after one of the handlers above has printed its error.
    return kFailure;
}
