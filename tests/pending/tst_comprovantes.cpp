// A professor's path from "Minhas Pendências": his unsent project listed,
// refused by the university (the list then says why), sent through the
// sending window opened from there, gone from the list;
// its receipt under "Comprovantes" offline (kept on this machine) and, once
// connected, beside his protocols at the university; the receipt written
// out again as it was issued, after its file was written over, without a
// new protocol.
#include "AmbienteJanela.h"
#include "Componentes.h"
#include "Executa.h"
#include "Geometria.h"
#include "TestDatabases.h"

#include "../consult/Consulta.h"
#include "../transfer/ProjetoCompleto.h"

#include "Janelas.h"
#include "app/UConfirma.h"
#include "pending/UMinhasPendencias.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/UEnvioProjetos.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using pending::TFMinhasPendencias;
using testsupport::rows;
using transfer::TFEnvioProjetos;

using testsupport::linhasDaGrade;

class TstComprovantes : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("comprovantes")};
    QString pasta_;
    QStringList abertos_;

    TFMinhasPendencias *abrePendencias()
    {
        amb_.w->findChild<QAction *>(QStringLiteral("MinhasPendncias1"))->trigger();
        auto *f = qobject_cast<TFMinhasPendencias *>(amb_.w->openedWindow(QStringLiteral("MinhasPendncias1")));
        if (f) {
            f->saida.pasta = pasta_;
            f->saida.abre = [this](const QString &a) { abertos_ << a; };
        }
        return f;
    }

private slots:
    void init()
    {
        QVERIFY2(amb_.prepara({.referencias = true}), qPrintable(amb_.erro));
        pasta_ = amb_.dir.filePath(QStringLiteral("kebo-%1").arg(amb_.n));
        QDir().mkpath(pasta_);
        abertos_.clear();
        app::TFConfirma::onShown = [](app::TFConfirma *c) { c->BConfirma->click(); };
        principal::registraJanelas(amb_.abrePrincipal(1, QStringLiteral("PESQ")));
        amb_.w->ConectaLocal();
    }
    void cleanup() { amb_.encerra(); }

    void enviaDaListaEReemite()
    {
        {
            projects::TDMDadosProjetos dm(amb_.w->DBLocal0(), amb_.w->IBTransact());
            projects::DadosProjeto d = testsupport::projetoDePesquisa(1, 1, QStringLiteral("Solos do cerrado"));
            dm.gravaProjeto(d);
        }
        QPointer<TFMinhasPendencias> f = abrePendencias();
        QVERIFY(f);
        QVERIFY2(linhasDaGrade(f->DBGrid1).value(0).startsWith(QStringLiteral("Projeto|Solos do cerrado|")),
                 qPrintable(linhasDaGrade(f->DBGrid1).join(u'\n') + amb_.msg->texts().join(u'\n')));
        QCOMPARE(linhasDaGrade(f->DBGridComprovantes), QStringList{});

        // "Enviar" gives way to the sending window, where the project goes
        const auto enviaDaLista = [&] {
            f->BtEnviar->click();
            QTRY_VERIFY(!f);
            QPointer<TFEnvioProjetos> envio =
                qobject_cast<TFEnvioProjetos *>(amb_.w->openedWindow(QStringLiteral("GerarRecibo1")));
            QVERIFY(envio);
            envio->saida.pasta = pasta_;
            envio->saida.abre = [this](const QString &a) { abertos_ << a; };
            envio->BitBtn1->click();
            // listed with the project ticked: one press sends it
            QCOMPARE(envio->CDSProjetos.size(), 1);
            QCOMPARE(envio->CDSProjetos.first().ENVIO, QStringLiteral("S"));
            envio->BitBtn1->click();
            envio->parentWidget()->close();
            QTRY_VERIFY(!envio);
        };
        // first with the call's period closed at the university: refused,
        // and the list says so
        const auto prazo = [&](const QString &fim) {
            testsupport::executa(amb_.central, QStringLiteral("update GER_PERIODOXEDITAL set DT_FIM = %1 "
                                                              "where COD_EDITAL = 1").arg(fim));
        };
        prazo(QStringLiteral("current_timestamp - 2"));
        enviaDaLista();
        QCOMPARE(abertos_, QStringList{});
        f = abrePendencias();
        QVERIFY(f);
        QVERIFY2(linhasDaGrade(f->DBGrid1).value(0).section(u'|', 3, 3).startsWith(QStringLiteral("Último envio falhou: ")),
                 qPrintable(linhasDaGrade(f->DBGrid1).value(0)));
        prazo(QStringLiteral("current_timestamp + 30"));
        amb_.msg->clear();
        enviaDaLista();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(abertos_.size(), 1);
        const QString original = abertos_.first();
        const QString textoOriginal = consulta::textoDoPdf(original);
        QVERIFY(textoOriginal.contains(QStringLiteral("Solos do cerrado")));

        const QString remoto = rows(amb_.w->DBLocal0(), "select COD_PROJETO_IMP from PROJ_PROJETOS").value(0);
        const QStringList protocolos = rows(amb_.central, "select COD_TIPO, NUM_PROTOCOLO from GER_PROTOCOLO "
                                                          "where COD_PROJETO = " + remoto + " order by COD_TIPO");
        QCOMPARE(protocolos.size(), 2);
        const QString envioNum = protocolos.at(1).section(u'|', 1);
        const QString candidatura = protocolos.at(0).section(u'|', 1);

        // gone from the list; its receipt kept here, listed offline
        f = abrePendencias();
        QVERIFY(f);
        QVERIFY(!linhasDaGrade(f->DBGrid1).join(u'\n').contains(QStringLiteral("Solos do cerrado")));
        QStringList comprovantes = linhasDaGrade(f->DBGridComprovantes);
        QCOMPARE(comprovantes.size(), 1);
        QVERIFY2(comprovantes.first().startsWith(QStringLiteral("Projeto|") + envioNum + u'|'),
                 qPrintable(comprovantes.first()));
        QVERIFY(comprovantes.first().endsWith(QStringLiteral("|Solos do cerrado|Sim")));

        // connected: beside the university's protocols of the person
        f->PageControl1->setCurrentIndex(1);
        f->BtConectar->click();
        comprovantes = linhasDaGrade(f->DBGridComprovantes);
        QCOMPARE(comprovantes.size(), 2);
        QCOMPARE(comprovantes.filter(QStringLiteral("Projeto|") + envioNum).size(), 1);
        QVERIFY(comprovantes.filter(QStringLiteral("Projeto|") + envioNum).first().endsWith(
            QStringLiteral("|Solos do cerrado|Sim")));
        QCOMPARE(comprovantes.filter(QStringLiteral("Candidatura|") + candidatura).size(), 1);
        // the page whole at 1024 x 768
        amb_.w->resize(1024, 768);
        testsupport::assenta();
        testsupport::guardaCaptura(amb_.w.get(), QStringLiteral("comprovantes"));
        QCOMPARE(testsupport::cortes(f) + testsupport::textosCortados(f), QStringList{});
        QVERIFY(comprovantes.filter(QStringLiteral("Candidatura|")).first().endsWith(QStringLiteral("|Não")));

        // the first file written over (a later receipt of the same project
        // shares its name): the kept receipt comes out as it was issued,
        // and the university registers nothing new
        QFile::remove(original);
        QVERIFY(QFile(original).open(QIODevice::WriteOnly));
        const int antes = rows(amb_.central, "select count(*) from GER_PROTOCOLO").value(0).toInt();
        const int linha = comprovantes.indexOf(comprovantes.filter(QStringLiteral("Projeto|") + envioNum).first());
        f->DBGridComprovantes->selectRow(linha);
        abertos_.clear();
        f->BtAbrirComprovante->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(abertos_.size(), 1);
        QVERIFY(abertos_.first() != original);
        QCOMPARE(consulta::textoDoPdf(abertos_.first()), textoOriginal);
        QCOMPARE(rows(amb_.central, "select count(*) from GER_PROTOCOLO").value(0).toInt(), antes);

        // a protocol whose receipt this machine never had says so
        f->DBGridComprovantes->selectRow(int(comprovantes.indexOf(comprovantes.filter(QStringLiteral("Candidatura|")).first())));
        abertos_.clear();
        f->BtAbrirComprovante->click();
        QCOMPARE(abertos_, QStringList{});
        QCOMPARE(amb_.msg->texts().size(), 1);
        QVERIFY(amb_.msg->texts().first().contains(QStringLiteral("não está nesta máquina")));
        f->BtFechar->click();
        QTRY_VERIFY(!f);
    }
};

QTEST_MAIN(TstComprovantes)
#include "tst_comprovantes.moc"
