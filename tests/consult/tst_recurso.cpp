// Appeals of the demo advisor: filed three times for the same plan (only
// the last active, a protocol each, never shared even within one second,
// the receipt's rows), refused without a plan or a description, and a
// failure while storing one that keeps the earlier appeal, closes the
// window and frees the main window.
#include "Consulta.h"
#include "VistaPreview.h"

#include "app/Application.h"
#include "app/ErrorReport.h"
#include "consult/UPesqProj.h"
#include "print/NumeroProtocolo.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

using consult::TFPesqProj;

using consulta::Impresso;

class TstRecurso : public QObject {
    Q_OBJECT

    consulta::Ambiente a_;
    QPointer<TFPesqProj> f_;
    QList<Impresso> impressos_;

    // The appeal page of project 21, from the list.
    void paginaDoRecurso()
    {
        f_ = a_.abrePeloMenu<TFPesqProj>(QStringLiteral("SituaodeProjetos1"));
        QVERIFY(f_);
        f_->imprime = [this](const print::Documento &d, print::Zoom z) {
            impressos_ << consulta::impresso(d, z, a_.dir.path());
        };
        f_->saida.pasta = a_.dir.path();
        f_->BitBtn1->click();
        f_->DBGrid1->setCurrentCell(1, 0);
        QTest::keyClick(f_->DBGrid1, Qt::Key_Space);
        f_->BtRecurso->click();
        QCOMPARE(f_->PageControl1->currentIndex(), 1);
    }

    void escolhe(const QString &titulo)
    {
        const int i = f_->cbPlano->findText(titulo);
        QVERIFY(i >= 0);
        f_->cbPlano->setCurrentIndex(i);
    }

private slots:
    void init()
    {
        impressos_.clear();
        a_.inicia(1);
        paginaDoRecurso();
    }

    void cleanup()
    {
        delete f_.data();
        a_.encerra();
    }

    void tresVezes()
    {
        QCOMPARE(f_->cbPlano->count(), 3); // the project itself and its two plans
        QCOMPARE(f_->cbPlano->currentIndex(), -1);
        // Every number of the next minute is already another appeal's.
        const QDateTime agora = QDateTime::fromString(
            a_.linhas(QStringLiteral("select cast(current_timestamp as varchar(30)) from rdb$database")).value(0).left(19),
            QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QStringList ocupados;
        for (int s = 0; s < 60; ++s) {
            ocupados << print::protocoloProducao(agora.addSecs(s));
            a_.executa(QStringLiteral("insert into PROJ_RECURSOS (COD_PROJETO, COD_EDITAL, COD_PLANOTRABALHO, "
                                      "DESCRICAORECURSO, NUM_PROTOCOLO, ATIVO) values (22, 2, 23, 'outro', '%1', 'S')")
                           .arg(ocupados.last()));
        }

        // Refused before anything is written; what was typed stays.
        f_->MemoRecurso->setPlainText(QStringLiteral("A nota do plano não considerou o cronograma."));
        f_->BtEnviarRecurso->click();
        QCOMPARE(a_.msg->texts(), QStringList{"Para enviar o Recurso é necessário selecionar o Plano de Trabalho"});
        a_.msg->clear();
        escolhe(QStringLiteral("Algoritmos de menor caminho em redes multimodais"));
        f_->MemoRecurso->clear();
        f_->BtEnviarRecurso->click();
        QCOMPARE(a_.msg->texts(), QStringList{"Para enviar o Recurso é necessário preencher a Descrição do Recurso"});
        a_.msg->clear();
        QCOMPARE(a_.linhas(QStringLiteral("select count(*) from PROJ_RECURSOS where COD_PROJETO = 21")), QStringList{"0"});
        f_->BtRetornar->click();
        QCOMPARE(f_->PageControl1->currentIndex(), 0);
        f_->BtRecurso->click();
        QCOMPARE(f_->cbPlano->currentText(), QStringLiteral("Algoritmos de menor caminho em redes multimodais"));

        for (int vez = 1; vez <= 3; ++vez) {
            if (vez > 1) {
                f_->BtRecurso->click();
                escolhe(QStringLiteral("Algoritmos de menor caminho em redes multimodais"));
            }
            f_->MemoRecurso->setPlainText(QStringLiteral("Pedido %1:\nrevisão da nota.").arg(vez));
            f_->BtEnviarRecurso->click();
            QVERIFY2(a_.msg->texts().isEmpty(), qPrintable(a_.msg->texts().join(u'\n')));
            // Sent: back on the list, nothing left on the page to send again.
            QCOMPARE(f_->PageControl1->currentIndex(), 0);
            QVERIFY(f_->MemoRecurso->toPlainText().isEmpty());
        }
        const QStringList recursos = a_.linhas(QStringLiteral(
            "select COD_PLANOTRABALHO, ATIVO, NUM_PROTOCOLO, DESCRICAORECURSO from PROJ_RECURSOS where COD_PROJETO = 21 "
            "and COD_EDITAL = 2 order by COD_RECURSO"));
        QCOMPARE(recursos.size(), 3);
        QStringList protocolos;
        for (int i = 0; i < 3; ++i) {
            const QStringList c = recursos[i].split(u'|');
            QCOMPARE(c[0], QStringLiteral("21"));
            QCOMPARE(c[1], i == 2 ? QStringLiteral("S") : QStringLiteral("N"));
            QCOMPARE(c[2].size(), 11);
            QVERIFY2(!ocupados.contains(c[2]) && !protocolos.contains(c[2]), qPrintable(c[2]));
            QCOMPARE(c[3], QStringLiteral("Pedido %1:\nrevisão da nota.").arg(i + 1));
            protocolos << c[2];
        }
        QCOMPARE(a_.log(1).mid(1),
                 QStringList({"21|21|Encaminhado Recurso - Protocolo: " + protocolos[0],
                              "21|21|Altera Protocolo Existente - RECURSO",
                              "21|21|Encaminhado Recurso - Protocolo: " + protocolos[1],
                              "21|21|Altera Protocolo Existente - RECURSO",
                              "21|21|Encaminhado Recurso - Protocolo: " + protocolos[2]}));

        // The receipt of the last one, at 100 %.
        QCOMPARE(impressos_.size(), 3);
        const Impresso &r = impressos_.last();
        QCOMPARE(r.zoom, print::Zoom::Cem);
        QCOMPARE(r.paginas, 1);
        for (const QString &t : {QStringLiteral("PROTOCOLO DE PEDIDO PARA RECURSO"),
                                 QStringLiteral("Número do protocolo ") + protocolos[2],
                                 QStringLiteral("Solicitante João Carlos Pereira da Conceição"),
                                 QStringLiteral("CPF 23456789173"), QStringLiteral("Formulário TALVO Versão(6.1)"),
                                 QStringLiteral("Código - Título do Projeto 0021 - Grafos e otimização de redes de "
                                                "transporte público"),
                                 QStringLiteral("PIBIC-Af - Iniciação Científica - Ações Afirmativas"),
                                 QStringLiteral("por meio do protocolo número: ") + protocolos[2] + u'.',
                                 QStringLiteral("Atenção: Caso seja enviado mais de um pedido de recurso para o mesmo "
                                                "projeto no mesmo Edital o último recurso será o válido."),
                                 QStringLiteral("Recurso Pedido 3: revisão da nota.")})
            QVERIFY2(r.texto.contains(t), qPrintable(t + QStringLiteral("\n in: ") + r.texto));
        QVERIFY(!r.texto.contains(u'$'));
        // Also written as a file, and the status bar says where.
        const QString arquivo = QDir(a_.dir.path()).filePath(QStringLiteral("recurso_%1.pdf").arg(protocolos[2]));
        QVERIFY(consulta::textoDoPdf(arquivo).contains(QStringLiteral("Número do protocolo ") + protocolos[2]));
        QCOMPARE(a_.w->panelText(0), QStringLiteral("Comprovante gravado em ") + QDir::toNativeSeparators(arquivo));

        // The project's own entry stands for plan 0, apart from the plan's appeals.
        f_->BtRecurso->click();
        escolhe(QStringLiteral("Projeto: Grafos e otimização de redes de transporte público"));
        f_->MemoRecurso->setPlainText(QStringLiteral("Pedido sobre o projeto"));
        f_->BtEnviarRecurso->click();
        QCOMPARE(a_.linhas(QStringLiteral("select COD_PLANOTRABALHO, ATIVO from PROJ_RECURSOS where COD_PROJETO = 21 "
                                          "and ATIVO = 'S' order by COD_RECURSO")),
                 QStringList({"21|S", "0|S"}));
    }

    // The receipt in the application's preview: the toolbar says 100 %
    // with no fit button on, and the page opens at its top.
    void comprovanteNaVisualizacao()
    {
        f_->imprime = nullptr;
        a_.msg->mostraJanelas = true;
        escolhe(QStringLiteral("Algoritmos de menor caminho em redes multimodais"));
        f_->MemoRecurso->setPlainText(QStringLiteral("Revisão da nota."));
        const QString capturas = qEnvironmentVariable("TALVO_CAPTURAS");
        const auto vista = testsupport::observaPreview(
            capturas.isEmpty() ? QString() : QDir(capturas).filePath(QStringLiteral("recurso-preview.png")));
        f_->BtEnviarRecurso->click();
        QVERIFY2(a_.msg->texts().isEmpty(), qPrintable(a_.msg->texts().join(u'\n')));
        QCOMPARE(a_.msg->janelas.size(), 1);
        QVERIFY(vista->vista);
        QCOMPARE(vista->titulo, a_.msg->janelas.first());
        QCOMPARE(vista->zoomDaBarra, QStringLiteral("100%"));
        QCOMPARE(vista->zoom, 1.0);
        QVERIFY(!vista->ajustaLargura);
        QVERIFY(!vista->ajustaPagina);
        QVERIFY(vista->noTopo);
    }

    // Each step says what it needs: nothing marked, or a project whose
    // call (project 1, call 5) has no appeal period now, is refused before
    // the page opens, and the text typed for project 21 is kept.
    void pedeOQueFalta()
    {
        f_->MemoRecurso->setPlainText(QStringLiteral("Texto em andamento"));
        f_->BtRetornar->click();
        QTest::keyClick(f_->DBGrid1, Qt::Key_Space); // row 1 unmarked
        f_->BtRecurso->click();
        QCOMPARE(a_.msg->texts(), QStringList{QStringLiteral("Para o Recurso, marque o projeto na coluna \"Ver\".")});
        QCOMPARE(f_->PageControl1->currentIndex(), 0);
        a_.msg->clear();

        f_->DBGrid1->setCurrentCell(0, 0);
        QTest::keyClick(f_->DBGrid1, Qt::Key_Space); // project 1, then both marked
        for (int marcados = 1; marcados <= 2; ++marcados) {
            f_->BtRecurso->click();
            QCOMPARE(a_.msg->shown.size(), 1);
            QVERIFY2(a_.msg->shown[0].text.startsWith(QStringLiteral(
                         "O projeto 1 - Qualidade da água das nascentes do Vale Verde não está no período de Recurso "
                         "do seu Edital")),
                     qPrintable(a_.msg->shown[0].text));
            QCOMPARE(f_->PageControl1->currentIndex(), 0);
            a_.msg->clear();
            if (marcados == 1) {
                f_->DBGrid1->setCurrentCell(1, 0);
                QTest::keyClick(f_->DBGrid1, Qt::Key_Space);
            }
        }
        f_->DBGrid1->setCurrentCell(0, 0);
        QTest::keyClick(f_->DBGrid1, Qt::Key_Space); // only project 21 again
        f_->BtRecurso->click();
        QCOMPARE(f_->PageControl1->currentIndex(), 1);
        QCOMPARE(f_->MemoRecurso->toPlainText(), QStringLiteral("Texto em andamento"));
        QCOMPARE(f_->cbPlano->count(), 3);

        // Listed anew, nothing marked: "Visualizar" shows and says what it needs.
        f_->BtRetornar->click();
        f_->BitBtn1->click();
        QVERIFY(!f_->BtVisualizar->isHidden());
        f_->BtVisualizar->click();
        QCOMPARE(a_.msg->texts(), QStringList{QStringLiteral("Para visualizar, marque o projeto na coluna \"Ver\".")});
        QVERIFY(impressos_.isEmpty());
    }

    // Storing the new appeal fails after the earlier one was deactivated:
    // both steps are undone, the error is reported, the window closes and
    // the main window is free again.
    void falhaAoGravar()
    {
        escolhe(QStringLiteral("Visualização interativa das linhas de ônibus"));
        f_->MemoRecurso->setPlainText(QStringLiteral("Primeiro pedido"));
        f_->BtEnviarRecurso->click();
        QVERIFY(!a_.livre());
        a_.executa(QStringLiteral("create exception E_RECURSO 'falha ao gravar o recurso'"));
        a_.executa(QStringLiteral("create trigger PROJ_RECURSOS_FALHA for PROJ_RECURSOS before insert as begin "
                                  "if (new.DESCRICAORECURSO starting with 'Segundo') then exception E_RECURSO; end"));
        a_.msg->answers << app::Answer::Ok << app::Answer::No;
        f_->BtRecurso->click();
        escolhe(QStringLiteral("Visualização interativa das linhas de ônibus"));
        f_->MemoRecurso->setPlainText(QStringLiteral("Segundo pedido"));
        f_->BtEnviarRecurso->click();
        QCOMPARE(a_.msg->shown.size(), 2);
        QVERIFY(a_.msg->shown[0].text.startsWith(QStringLiteral("Ocorreu o Seguinte Erro: ")));
        QVERIFY(a_.msg->shown[0].text.contains(QStringLiteral("Formulário: FPesqProj")));
        QTRY_VERIFY(!f_);
        QVERIFY(a_.livre());
        QCOMPARE(a_.linhas(QStringLiteral("select ATIVO, DESCRICAORECURSO from PROJ_RECURSOS where COD_PROJETO = 21")),
                 QStringList{"S|Primeiro pedido"});
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    app::installErrorHandler();
    TstRecurso test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_recurso.moc"
