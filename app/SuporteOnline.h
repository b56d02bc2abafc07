#pragma once

#include <QList>
#include <QString>

class QMenu;

namespace app {

class Shell;

// Remote support: the attendants listed in "suporte.ini" in the application
// folder, each reached by starting the VNC-based support program that
// connects out to the attendant's viewer.

inline const QString kSuporteIni = QStringLiteral("suporte.ini");

// One attendant of "suporte.ini" (section "ATENDENTE" followed by its number).
struct Atendente {
    QString nome;
    QString ip;
    QString porta;
    QString id;
};

// The attendants of a "suporte.ini", from 1 to SUPORTE_ONLINE/ATENDENTES in
// order. A key missing from an attendant's section takes the value read for
// the previous attendant (for the first, the empty text). A missing file or
// a count that is not a whole number gives no attendants.
QList<Atendente> lerSuporteIni(const QString &path);

// Full path of "suporte.ini" in the application folder.
QString suporteIniPath();

// The support program: "C:\KEBO\SUPORTE\ReitoriaVNC.exe" on Windows, the
// suite folder's "SUPORTE/ReitoriaVNC" elsewhere.
QString programaSuporte();

// The command line that starts the support program for an attendant:
// "<program> -id X -connect H:P -noregistry". A program path holding blanks
// is quoted so that the command line still splits into the same words.
QString linhaDeComando(const Atendente &a);

// The help file: "C:\KEBO\help\Help.hlp" on Windows, the suite folder's
// "help/Help.hlp" elsewhere.
QString arquivoDeAjuda();

// Builds the support menu of the main window `shell`: one entry per
// attendant, captioned with its name, carrying its command line as the
// action's data; choosing an entry runs CLICK with that command line.
void SUPORTEONLINE(Shell &shell, QMenu *popupMenu1);

// The action of every entry of the support menu: logs "Suporte OnLine" into
// the main window's local database (errors ignored), ends a support connection already
// running, and starts the support program with the command line, without
// waiting for it. A missing "suporte.ini" is reported; a support program
// missing or failing to start shows nothing (the reason is added to the
// error file "erro.txt" of the application folder).
void CLICK(Shell &shell, const QString &commandLine);

} // namespace app
