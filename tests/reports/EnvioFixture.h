#pragma once

// What the tests of the report and opinion sending share: a fresh local
// database and a fresh central one with the demonstration university and
// its project of last year's call (joao's, with the plan rafael holds),
// served by a private server; the main window as the shell; the project
// received by rafael as the receiving window receives it; the notices and
// messages recorded; the receipts kept in a folder of the test's own.

#include "AmbienteJanela.h"
#include "Executa.h"
#include "TestDatabases.h"

#include "app/Application.h"
#include "app/UConfirma.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "reports/UDMEnvio.h"
#include "transfer/RecebeProjeto.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

using app::TFConfirma;
using principal::TFormPrincipal;
using reports::TDMEnvio;

namespace envioteste {

using testsupport::rows;

constexpr int Joao = 1;
constexpr int Rafael = 10;
// The demo's project and plan at the university, and their call.
constexpr int ProjetoCentral = 1;
constexpr int PlanoCentral = 1;
constexpr int Edital = 5;

inline QString md5(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

// The text of a PDF, every run of blanks and line breaks made one blank.
inline QString textoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class Fixture : public testsupport::AmbienteJanela {
public:
    Fixture() : AmbienteJanela(QStringLiteral("envio-relatorios")) {}

    std::unique_ptr<QWidget> editor;
    QStringList avisos;   // "caption: lines" of each notice shown
    QStringList abertos;  // receipts opened
    int projeto = 0;      // local keys of the project and plan
    int plano = 0;

    // Statements on the central database, through the server, and on the
    // local one, in the main window's transaction (the files themselves are
    // AmbienteJanela's `central` and `local`).
    void central(const QString &sql) { testsupport::executa(centralNome(), sql); }
    QStringList centralRows(const QString &sql)
    {
        fb::Database db(centralNome(), testsupport::sysdba());
        db.connect();
        return rows(db, sql);
    }
    void local(const QString &sql) { testsupport::executaLocal(*w, sql); }
    QStringList localRows(const QString &sql) { return rows(w->DBLocal0(), sql); }

    // Only these periods of the call open now.
    void periodos(const QList<int> &codigos)
    {
        central(QStringLiteral("delete from GER_PERIODOXEDITAL where COD_EDITAL = %1").arg(Edital));
        for (int c : codigos)
            central(QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, COD_PERIODO, DT_INICIO, "
                                   "DT_FIM) values (%1, 1, %2, current_timestamp - 30, current_timestamp + 60)")
                        .arg(Edital)
                        .arg(c));
    }

    // Makes everything fresh; false (with the reason in `erro`) when it cannot.
    bool preparaEnvio()
    {
        if (!prepara({.referencias = true, .projetos = true, .servidor = true}))
            return false;
        // the demo's assessed report at the university: these tests start
        // with none there
        central(QStringLiteral("delete from PROJ_AVALIACAO where COD_RELATORIO is not null"));
        central(QStringLiteral("delete from PROJ_PARECERRELATORIO"));
        central(QStringLiteral("delete from PROJ_RELATORIO"));
        avisos.clear();
        abertos.clear();
        TFConfirma::onShown = [this](TFConfirma *c) {
            avisos << c->windowTitle() + QStringLiteral(": ") + c->Memo1->toPlainText();
            c->BConfirma->click();
        };
        abrePrincipal(Rafael, QStringLiteral("BOLS")).ConectaLocal();
        editor = std::make_unique<QWidget>();
        editor->setObjectName(QStringLiteral("FRelatorioBolsista"));
        editor->show();
        // rafael receives the project with his plan
        {
            fb::Database c(centralNome(), testsupport::sysdba());
            c.connect();
            transfer::RecebeProjeto r(w->DBLocal0(), w->IBTransact(), c, Rafael, false);
            if (!r.recebe(ProjetoCentral)) {
                erro = QStringLiteral("o projeto não foi recebido");
                return false;
            }
            projeto = r.codProjetoLocal();
        }
        plano = localRows(QStringLiteral("select COD_PLANOTRABALHO from PROJ_PLANOTRABALHO where "
                                         "COD_PLANOTRABALHO_IMP = %1")
                              .arg(PlanoCentral))
                    .value(0)
                    .toInt();
        return projeto > 0 && plano > 0;
    }

    // The editor's stand-in first, then the round; a new server each round.
    void encerra()
    {
        editor.reset();
        AmbienteJanela::encerra();
        servidor.reset();
    }

    // A report written here by rafael, as the report editor saves it.
    int escreveRelatorio(const QByteArray &documento, const QString &tipo = QStringLiteral("P"))
    {
        fb::Query q(w->DBLocal0(), w->IBTransact());
        q.setSql(QStringLiteral("insert into PROJ_RELATORIO (COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, "
                                "ATIVO, RESUMO, PALAVRAS_CHAVE, ARQUIVO_RTF, CRC_MD5) values (:P, :L, :U, :T, 'S', "
                                ":RESUMO, 'água, nascentes', :DOC, :CRC)"));
        q.setInt(QStringLiteral("P"), projeto);
        q.setInt(QStringLiteral("L"), plano);
        q.setInt(QStringLiteral("U"), Rafael);
        q.setText(QStringLiteral("T"), tipo);
        q.setText(QStringLiteral("RESUMO"), QStringLiteral("Coletas mensais em seis nascentes."));
        q.setBlob(QStringLiteral("DOC"), documento);
        q.setText(QStringLiteral("CRC"), md5(documento));
        q.exec();
        fb::Query k(w->DBLocal0(), w->IBTransact());
        k.setSql(QStringLiteral("select max(COD_RELATORIO) from PROJ_RELATORIO"));
        k.open();
        const int chave = k.field(0).asInt();
        k.close();
        w->IBTransact().commitRetaining();
        return chave;
    }
    void trocaDocumento(int relatorio, const QByteArray &documento)
    {
        fb::Query q(w->DBLocal0(), w->IBTransact());
        q.setSql(QStringLiteral("update PROJ_RELATORIO set ARQUIVO_RTF = :DOC, CRC_MD5 = :CRC where COD_RELATORIO = :R"));
        q.setBlob(QStringLiteral("DOC"), documento);
        q.setText(QStringLiteral("CRC"), md5(documento));
        q.setInt(QStringLiteral("R"), relatorio);
        q.exec();
        w->IBTransact().commitRetaining();
    }

    // A sending module as the editors make one for each click.
    std::unique_ptr<TDMEnvio> modulo()
    {
        auto m = std::make_unique<TDMEnvio>(*w, editor.get());
        m->saida.pasta = dir.filePath(QStringLiteral("kebo-%1").arg(n));
        QDir().mkpath(m->saida.pasta);
        m->saida.abre = [this](const QString &a) { abertos << a; };
        return m;
    }
    // The editor's click: the sending inside the boundary of a user action.
    bool enviaRelatorio(TDMEnvio &m)
    {
        return app::runHandler([&] { m.ENVIARELATORIO(Edital, Rafael, ProjetoCentral, projeto); });
    }
    bool enviaParecer(TDMEnvio &m)
    {
        return app::runHandler([&] { m.ENVIAPARECER(Edital, Joao, ProjetoCentral, projeto); });
    }
};

} // namespace envioteste
