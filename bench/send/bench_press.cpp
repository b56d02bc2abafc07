// bench_press: what the user feels of a sending, through the windows' own
// code, over a campus line (10 ms each way, 2 Mbit/s up, 10 Mbit/s down) in
// front of a private server: the main window over a local database holding a
// research project with a 3 MB document and 5 plans of 1 MB;
//   "abrir envio": opening the sending window and pressing "Conectar
//       Servidor" (the central connection with its module check, the list),
//   "enviar": ticking the project and pressing "Enviar" (eligibility, the
//       record transfer with its checks, the protocols, the receipt, the
//       activity rows),
//   "receber": opening the receiving window, connecting, ticking the project
//       and receiving it back over the present copy (confirmed).
// Each is the median of several runs (BENCH_VEZES, default 3) with its spread.

#include "../send/Medidas.h"
#include "../send/ProxyLatencia.h"

#include "AmbienteJanela.h"
#include "AppFixture.h"
#include "ProjetoCompleto.h"

#include "app/UConfirma.h"
#include "fb/Query.h"
#include "projects/DadosProjeto.h"
#include "projects/UDMDadosProjetos.h"
#include "transfer/UEnvioProjetos.h"
#include "transfer/URecebeProjetos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

double segundos(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int vezes = qEnvironmentVariableIntValue("BENCH_VEZES") > 0 ? qEnvironmentVariableIntValue("BENCH_VEZES") : 3;
    testsupport::AmbienteJanela amb(QStringLiteral("bench-press"));
    if (!amb.prepara({.referencias = true, .servidor = true})) {
        std::fprintf(stderr, "bench_press: %s\n", qPrintable(amb.erro));
        return 1;
    }
    ProxyLatencia campus(amb.servidor->port(), std::chrono::milliseconds(10), 2000000, 10000000);
    testsupport::writeConfig(amb.dir.path(), amb.local, amb.central, QStringLiteral("127.0.0.1/%1").arg(campus.porta()));
    app::TFConfirma::onShown = [](app::TFConfirma *c) {
        c->setItemIndex(1);
        c->BConfirma->click();
    };
    principal::TFormPrincipal &w = amb.abrePrincipal(1, QStringLiteral("PESQ"));
    w.ConectaLocal();
    {
        projects::TDMDadosProjetos dm(w.DBLocal0(), w.IBTransact());
        projects::DadosProjeto d = testsupport::projetoDePesquisa(1, 1, QStringLiteral("Solos do cerrado"));
        d.arquivo = QByteArray(3 * 1024 * 1024, 'r');
        const projects::LinhaPlanoTrabalho plano = d.planos.first();
        d.planos.clear();
        for (int i = 0; i < 5; ++i) {
            projects::LinhaPlanoTrabalho p = plano;
            p.TITULO = QStringLiteral("Plano %1").arg(i);
            p.ARQUIVO = QByteArray(1024 * 1024, char('a' + i));
            d.planos << p;
        }
        dm.gravaProjeto(d);
    }
    std::printf("campus line: 10 ms each way, 2 Mbit/s up, 10 Mbit/s down; a project with a 3 MB document and 5 "
                "plans of 1 MB; %d runs; load average %s\n",
                vezes, qPrintable(cargaDaMaquina()));
    std::fflush(stdout);
    Serie abrir, enviar, receber;
    int status = 0;
    for (int vez = 0; vez < vezes; ++vez) {
        // the whole project goes every time
        testsupport::executaLocal(w, QStringLiteral("update PROJ_PROJETOS set ALTENV_IMP = 'S'"));
        testsupport::executaLocal(w, QStringLiteral("update PROJ_ARQUIVO set ALTENV_IMP = 'S'"));
        QElapsedTimer t;
        t.start();
        QPointer<transfer::TFEnvioProjetos> envio = amb.abre<transfer::TFEnvioProjetos>(QStringLiteral("GerarRecibo1"));
        if (!envio) {
            std::fprintf(stderr, "bench_press: the sending window did not open\n");
            status = 1;
            break;
        }
        envio->saida.pasta = amb.dir.filePath(QStringLiteral("kebo"));
        QDir().mkpath(envio->saida.pasta);
        envio->saida.abre = [](const QString &) {};
        envio->BitBtn1->click();
        abrir.v << segundos(t);
        for (int i = 0; i < envio->CDSProjetos.size(); ++i)
            envio->alternaEnvio(i);
        t.restart();
        envio->BitBtn1->click();
        enviar.v << segundos(t);
        const QString fim = envio->Memo1->toPlainText().split(u'\n').last();
        if (fim != QStringLiteral("Envio de Projetos Finalizado") || !amb.msg->texts().isEmpty()) {
            std::fprintf(stderr, "bench_press: the sending did not end: %s %s\n", qPrintable(fim),
                         qPrintable(amb.msg->texts().join(u' ')));
            status = 1;
            break;
        }
        envio->BitBtn2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed windows go

        t.restart();
        QPointer<transfer::TFRecebeProjetos> recebe =
            amb.abre<transfer::TFRecebeProjetos>(QStringLiteral("ReceberProjetos1"), {.hideSideBar = true});
        if (!recebe) {
            std::fprintf(stderr, "bench_press: the receiving window did not open\n");
            status = 1;
            break;
        }
        recebe->BitBtn1->click();
        for (int i = 0; i < recebe->CDSProjetos.size(); ++i)
            recebe->alternaRecebe(i);
        recebe->BitBtn1->click();
        receber.v << segundos(t);
        const QStringList log = recebe->Memo1->toPlainText().split(u'\n');
        if (!log.contains(QStringLiteral("Recebimento de Projetos Concluído"))) {
            std::fprintf(stderr, "bench_press: the receiving did not end: %s\n", qPrintable(log.join(u' ')));
            status = 1;
            break;
        }
        amb.msg->clear();
        recebe->BitBtn2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (status == 0)
        std::printf("press: enviar %.2f s, receber %.2f s, abrir envio %.2f s (medians; spread %s, %s, %s; load "
                    "average %s)\n",
                    enviar.mediana(), receber.mediana(), abrir.mediana(), qPrintable(enviar.faixa()),
                    qPrintable(receber.faixa()), qPrintable(abrir.faixa()), qPrintable(cargaDaMaquina()));
    amb.encerra();
    return status;
}
