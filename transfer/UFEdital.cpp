/*
 * Copies into the local database the central calls of two programmes that the machine does not
 * have yet. The button drops and reopens the central connection, connects the local database, then
 * runs baixaPrograma once per programme under a wait panel. Each run reads the local call codes,
 * asks the server for the other calls, inserts each new call and then its funding rows through
 * member queries, and writes a start line and an end line to the activity log. The same member
 * queries serve both programmes, so each run sets their SQL again before using them.
 */
#include "UFEdital.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/ErrorReport.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

namespace transfer {

namespace {

// Shared by the local read and the central read so both sides return the same three columns;
// callers add the Where and Order By lines.
QString consultaEditais(const QString &tabela)
{
    return QStringLiteral("Select COD_EDITAL, NUM_EDITAL, ATIVO From ") + tabela;
}

} // namespace

const TFEdital::Programa &TFEdital::IniciacaoCientifica()
{
    // Built on the first call as a function-local static and returned by reference, so the
    // reference stays valid for the rest of the program.
    static const Programa p{QStringLiteral("IC_EDITAL"),
                            QStringLiteral("IC_PICXEDITAL"),
                            QStringLiteral("COD_PICXEDITAL"),
                            QStringLiteral("Inicio Download Editais."),
                            QStringLiteral("Download Editais Concluido. - Nenhum Edital novo foi encontrado!"),
                            QStringLiteral("Download Editais I.C. Concluido.")};
    return p;
}

const TFEdital::Programa &TFEdital::Extensao()
{
    static const Programa p{QStringLiteral("EXT_EDITAL"),
                            QStringLiteral("EXT_EDITALXFINANCIAMENTO"),
                            QStringLiteral("COD_EDITALXFIN"),
                            QStringLiteral("Inicio Download Editais Extensão."),
                            QStringLiteral("Download Editais Extensão Concluido. - Nenhum Edital novo foi encontrado!"),
                            QStringLiteral("Download Editais Extensão Concluido.")};
    return p;
}

TFEdital::TFEdital(QWidget *parent)
    : app::ChildWindow(parent)
    , QReitoria(Reitoria0)
    , QEAux(Reitoria0)
    , QLocal(shell().DBLocal0(), shell().IBTransact())
    , QueryAux(shell().DBLocal0(), shell().IBTransact())
    , QueryAuxFin(shell().DBLocal0(), shell().IBTransact())
{
    setObjectName(QStringLiteral("FEdital"));
    setWindowTitle(QStringLiteral("Download Editais"));

    BtConecta = new QPushButton(QStringLiteral("Conectar e Obter Editais"), this);
    BtConecta->setObjectName(QStringLiteral("BtConecta"));
    BitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtConecta);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(botoes);

    app::connectAction(BtConecta, &QPushButton::clicked, this, &TFEdital::BtConectaClick);
    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFEdital::BitBtn1Click);
}

TFEdital::~TFEdital() = default;

fb::Transaction &TFEdital::TransactBD()
{
    return Reitoria0.defaultTransaction();
}

void TFEdital::BtConectaClick()
{
    app::Shell &s = shell();
    // Disconnecting first means a second press starts on a fresh connection instead of the one
    // left by the previous press.
    Reitoria0.desconecta();
    Reitoria0.conecta(s, this);
    s.ConectaLocal();
    {
        // The panel exists only inside this block, so it is gone before the closing message shows.
        auto painel = aguarde(QStringLiteral("Aguarde ..."));
        baixaPrograma(IniciacaoCientifica());
        baixaPrograma(Extensao());
    }
    app::message(QStringLiteral("Download de Editais Concluído"), app::Icon::Warning, app::Buttons::Ok, QString(), this);
}

// One programme: the calls present here, then every central call that is
// not among them, in NUM_EDITAL order, each followed by its funding rows.
void TFEdital::baixaPrograma(const Programa &p)
{
    const QString ordem = QStringLiteral("Order By NUM_EDITAL");

    // presentes keeps the codes in order for binding the parameters; conjunto answers membership
    // in the loop below and also grows with each call inserted there.
    QList<qint64> presentes;
    QSet<qint64> conjunto;
    QLocal.close();
    QLocal.setSql(consultaEditais(p.tabela) + u'\n' + ordem);
    for (QLocal.open(); !QLocal.eof(); QLocal.next()) {
        const qint64 cod = QLocal.field(QStringLiteral("COD_EDITAL")).asInt64();
        presentes << cod;
        conjunto.insert(cod);
    }
    QLocal.close();

    app::CRIALOG(&shell(), Reitoria0, 0, p.logInicio, 2);

    // The calls present go to the server as a "Not In" list of parameters
    // (0 alone when there are none) while the list fits in one statement.
    // Beyond Firebird's limit every central call is read and the ones
    // present are skipped here; the comparison below runs in both cases.
    QStringList linhas{consultaEditais(p.tabela)};
    // With no local calls the list holds the single code 0, so the statement still gets a
    // non-empty Not In list with one parameter.
    if (presentes.isEmpty())
        presentes << 0;
    // For example, 1500 local calls give parameters :E0 to :E1499 and a Where line; 1501 give no
    // Where line, and the server returns every call.
    const bool listaCabe = presentes.size() <= MaxListaNotIn;
    if (listaCabe) {
        QStringList marcas;
        marcas.reserve(presentes.size());
        for (int i = 0; i < presentes.size(); ++i)
            marcas << QStringLiteral(":E%1").arg(i);
        linhas << QStringLiteral("Where COD_EDITAL Not In (") + marcas.join(u',') + u')';
    }
    linhas << ordem;
    QReitoria.close();
    QReitoria.setSql(linhas.join(u'\n'));
    if (listaCabe)
        for (int i = 0; i < presentes.size(); ++i)
            QReitoria.setInt(QStringLiteral("E%1").arg(i), presentes[i]);

    // The insert's parameters carry the central column names, so setFrom below can copy each field
    // by name.
    QueryAux.setSql(QStringLiteral("Insert into %1 (COD_EDITAL,NUM_EDITAL,ATIVO) values (:COD_EDITAL,:NUM_EDITAL,:ATIVO)")
                        .arg(p.tabela));
    QEAux.close();
    QEAux.setSql(QStringLiteral("Select * From %1\nWhere COD_EDITAL=:CDEDITAL").arg(p.tabelaFinanc));
    QueryAuxFin.setSql(QStringLiteral("Insert into %1 (%2, COD_EDITAL, COD_FINANCIAMENTO)\n"
                                      "values (:CDEAUXPICED, :CDEDITAL, :CDGPIC)")
                           .arg(p.tabelaFinanc, p.chaveFinanc));

    int novos = 0;
    for (QReitoria.open(); !QReitoria.eof(); QReitoria.next()) {
        const fb::Field cod = QReitoria.field(QStringLiteral("COD_EDITAL"));
        // When the Not In list was sent, this only matches a code already inserted in this run;
        // otherwise it is what skips the calls already on the machine.
        if (conjunto.contains(cod.asInt64()))
            continue;
        conjunto.insert(cod.asInt64());
        ++novos;

        for (const QString &coluna : {QStringLiteral("COD_EDITAL"), QStringLiteral("NUM_EDITAL"), QStringLiteral("ATIVO")})
            QueryAux.setFrom(coluna, QReitoria.field(coluna));
        QueryAux.exec();

        // The funding rows are read from the central table by the new call's code, and each one is
        // inserted locally under that same call code.
        QEAux.setFrom(QStringLiteral("CDEDITAL"), cod);
        for (QEAux.open(); !QEAux.eof(); QEAux.next()) {
            // The key column differs per programme (chaveFinanc), so each funding row keeps its
            // central key.
            QueryAuxFin.setFrom(QStringLiteral("CDEAUXPICED"), QEAux.field(p.chaveFinanc));
            QueryAuxFin.setFrom(QStringLiteral("CDEDITAL"), cod);
            QueryAuxFin.setFrom(QStringLiteral("CDGPIC"), QEAux.field(QStringLiteral("COD_FINANCIAMENTO")));
            QueryAuxFin.exec();
        }
        QEAux.close();
    }
    QReitoria.close();

    // novos picks the closing log text: zero new calls gives logNenhum, any other count gives
    // logConcluido.
    app::CRIALOG(&shell(), Reitoria0, 0, novos == 0 ? p.logNenhum : p.logConcluido, 2);
}

void TFEdital::BitBtn1Click()
{
    close();
}

void TFEdital::aoFechar()
{
    // The queries are closed before the central connection is dropped.
    QReitoria.close();
    QEAux.close();
    QLocal.close();
    Reitoria0.desconecta();
}

} // namespace transfer
