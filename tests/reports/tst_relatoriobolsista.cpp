// The report editor as a scholarship holder uses it, over a real local
// database: the list and its rows, the word count and the limits of the
// abstract, attaching, viewing and saving with every check, replacing a
// document, read-only rows, the advisor's opinion and the closing.
#include "JanelaRelatorios.h"

#include "app/AppIdentity.h"
#include "app/OutlookBar.h"
#include "app/WaitPanel.h"
#include "reports/UDMEnvio.h"
#include "reports/URelatorioBolsista.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using principal::TFormPrincipal;
using reports::TDMEnvio;
using reports::TFRelatorioBolsista;

using testsupport::palavras;
using testsupport::rows;

namespace {

const QString MensagemExcedeu = QStringLiteral("O Resumo excedeu 700 palavras");
const QString MensagemMinimo = QStringLiteral("Resumo precisa conter no mínimo 300 palavras");
const QString MensagemSemChave = QStringLiteral("Não há palavras-chave lançadas!");
const QString MensagemSemArquivo = QStringLiteral("Não foi anexado nenhum arquivo de relatório!");
const QString MensagemAberto = QStringLiteral("Arquivo está aberto - Feche o editor de textos!");
const QString PerguntaSubstitui = QStringLiteral("Foi anexado um novo arquivo, deseja salvá-lo e substuir o anterior?");
const QString PerguntaNaoGravados = QStringLiteral("Dados de Relatório não gravados. Deseja gravar as alterações?");
const QString AvisoNaoEnviado = QStringLiteral("Atenção! O relatório/alterações não foi enviado à base de dados da Reitoria!");

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TstRelatorioBolsista : public QObject {
    Q_OBJECT

    testsupport::AmbienteJanela amb_{QStringLiteral("relatoriobolsista")};
    QByteArray path_;
    QPointer<TFRelatorioBolsista> f_;

    QString abertos() const
    {
        QFile f(amb_.dir.filePath(QStringLiteral("abertos")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = amb_.dir.filePath(QStringLiteral("%1-%2").arg(amb_.n).arg(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    void abre()
    {
        delete f_.data();
        f_ = testsupport::abreEditorRelatorio<TFRelatorioBolsista>(amb_, testsupport::Bolsista,
                                                                   QStringLiteral("RelatriodeBolsista1"));
        QVERIFY(f_);
    }
    // The row of a plan, made current.
    void plano(int codPlano)
    {
        for (int i = 0; i < f_->tabela()->linhas(); ++i)
            if (f_->tabela()->inteiro(i, QStringLiteral("COD_PLANO")) == codPlano) {
                f_->DBGrid1->setCurrentIndex(f_->tabela()->index(i, 0));
                return;
            }
        QFAIL("no row of the plan");
    }
    void anexa(const QString &caminho)
    {
        amb_.msg->fileNames.enqueue(caminho);
        f_->BtAnexar->click();
    }
    // The abstract, the keywords and a document, as the holder fills them.
    void preenche(int n, const QString &chave, const QString &documento)
    {
        f_->mmResumo->setPlainText(palavras(n));
        f_->edPalavrasChave->setText(chave);
        if (!documento.isEmpty())
            anexa(documento);
    }
    QStringList relatorio()
    {
        return rows(amb_.local, "select COD_PROJETO, COD_PLANOTRABALHO, COD_PESSOA, TIPORELATORIO, PALAVRAS_CHAVE, "
                                "ALTENV_IMP from PROJ_RELATORIO");
    }
    int contagem(const QString &texto) const { return int(amb_.msg->texts().count(texto)); }

private slots:
    void initTestCase()
    {
        QVERIFY(amb_.dir.isValid());
        path_ = testsupport::preparaPastasDoEditor(amb_);
    }
    void cleanupTestCase() { qputenv("PATH", path_); }

    void init()
    {
        QFile::remove(amb_.dir.filePath(QStringLiteral("abertos")));
        QVERIFY2(amb_.prepara({.central = false}), qPrintable(amb_.erro));
        testsupport::preparaRelatorios(amb_.local);
        abre();
        plano(1);
    }
    void cleanup() { testsupport::fechaEditorRelatorio(amb_, f_); }

    // The window as it opens: its caption, the "Relatório" page first, the
    // two columns of the list, the rows not settled in red, the hint.
    void abertura()
    {
        QCOMPARE(f_->windowTitle(), QStringLiteral("Relatório de Bolsista"));
        QCOMPARE(f_->PageControl1->currentIndex(), 0);
        QCOMPARE(f_->PageControl1->tabText(0), QStringLiteral("Relatório"));
        QCOMPARE(f_->PageControl1->tabText(1), QStringLiteral("Parecer"));
        QCOMPARE(f_->lbDica->text(), QStringLiteral("Clique no item abaixo para carregar os dados do Relatório:"));
        QAbstractItemModel *m = f_->DBGrid1->model();
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Situação do Relatório"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data de Envio do Relatório"));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->data(m->index(0, 0)).toString(), QStringLiteral("Relatório não lançado"));
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(f_->edTituloProjeto->text(), QStringLiteral("Qualidade da água das nascentes"));
        QCOMPARE(f_->edTituloPlano->text(), QStringLiteral("Coleta e análise"));
        QVERIFY(f_->BtGravar->isEnabled() && f_->BtAnexar->isEnabled());
        QVERIFY(!f_->BtVisualizar->isEnabled());
        QVERIFY(f_->BtEnviar->isHidden());
        // the file dialog cancelled leaves nothing to save
        f_->BtAnexar->click();
        QVERIFY(!f_->tabela()->alterada(f_->linhaAtual()));
        QVERIFY(amb_.msg->shown.isEmpty());
    }

    // The label beside the abstract after each change.
    void contagem_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("a.b") << "a.b" << "002 palavras.";
        QTest::newRow("palavra-chave") << "palavra-chave" << "001 palavras.";
        QTest::newRow("only separators") << " \t\r\n',.:;" << "";
        QTest::newRow("45 words") << palavras(45) << "045 palavras.";
        QTest::newRow("1000 words") << palavras(1000) << "1000 palavras.";
        QTest::newRow("quotes and brackets") << "\"sim\" (não) ok? já!" << "004 palavras.";
    }
    void contagem()
    {
        QFETCH(QString, texto);
        QFETCH(QString, rotulo);
        f_->mmResumo->setPlainText(QStringLiteral("antes"));
        amb_.msg->clear();
        f_->mmResumo->setPlainText(texto);
        QCOMPARE(f_->lbPalavras->text(), rotulo);
        QCOMPARE(contagem(MensagemExcedeu), texto == palavras(1000) ? 1 : 0);
    }

    // The limits of the abstract when saving: 300 words save, 299 do not;
    // above 700 every change warns, and the report still saves.
    void limites_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("grava");
        QTest::addColumn<int>("avisos"); // "excedeu" messages while typing
        QTest::newRow("299") << 299 << false << 0;
        QTest::newRow("300") << 300 << true << 0;
        QTest::newRow("700") << 700 << true << 0;
        QTest::newRow("701") << 701 << true << 3;
    }
    void limites()
    {
        QFETCH(int, n);
        QFETCH(bool, grava);
        QFETCH(int, avisos);
        preenche(n, QStringLiteral("água"), arquivo(QStringLiteral("r.rtf"), "{\\rtf1 r}"));
        if (n > 700)
            QTest::keyClicks(f_->mmResumo, QStringLiteral(" x")); // two more changes
        QCOMPARE(contagem(MensagemExcedeu), avisos);
        for (const app::ShownMessage &m : amb_.msg->shown) {
            QCOMPARE(m.icon, app::Icon::None);
            QCOMPARE(m.title, app::kAppTitle);
        }
        amb_.msg->clear();
        f_->BtGravar->click();
        QCOMPARE(amb_.msg->texts(), grava ? QStringList() : QStringList{MensagemMinimo});
        QCOMPARE(relatorio().size(), grava ? 1 : 0);
        if (!grava) // the abstract as typed, still to be saved
            QCOMPARE(f_->mmResumo->toPlainText(), palavras(n));
    }

    // A holder writes and saves a report: the local row holds the abstract,
    // the keywords and the document, whose MD5 is kept in CRC_MD5; the row
    // is saved and not sent (status 1) and may be sent.
    void gravaRelatorio()
    {
        const QByteArray doc("{\\rtf1\\ansi Relat\\'f3rio parcial}");
        const QString caminho = arquivo(QStringLiteral("relatorio.rtf"), doc);
        preenche(320, QStringLiteral("água; nascentes"), caminho);
        QCOMPARE(f_->edArquivo->text(), caminho);
        QVERIFY(f_->BtVisualizar->isEnabled());
        f_->BtGravar->click();
        QVERIFY2(amb_.msg->texts().isEmpty(), qPrintable(amb_.msg->texts().join(u'\n')));
        QCOMPARE(relatorio(), QStringList{"1|1|10|P|água; nascentes|S"});
        QCOMPARE(rows(amb_.local, "select CRC_MD5 from PROJ_RELATORIO"), QStringList{md5Hex(doc)});
        QCOMPARE(rows(amb_.local, "select RESUMO from PROJ_RELATORIO"), QStringList{palavras(320)});
        fb::Database db(amb_.local, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("select ARQUIVO_RTF from PROJ_RELATORIO"));
        q.open();
        QCOMPARE(q.field(0).asBytes(), doc);
        // the row as the list now reads it
        const int l = f_->linhaAtual();
        QCOMPARE(f_->tabela()->inteiro(l, QStringLiteral("COD_STATUS")), 1);
        QCOMPARE(f_->tabela()->texto(l, QStringLiteral("STATUS")), QStringLiteral("Gravado - não enviado à Reitoria"));
        QVERIFY(f_->edArquivo->text().isEmpty());
        QVERIFY(!f_->tabela()->alterada(l));
        QVERIFY(!f_->BtEnviar->isHidden());
        QVERIFY(f_->BtVisualizar->isEnabled());
        QVERIFY(!f_->findChild<app::TFrame1 *>());
    }

    // Each stop of the save shows its message, writes nothing and keeps
    // what was typed.
    void recusas_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("documento");
        QTest::addColumn<bool>("apagado"); // the chosen file gone before the save
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("mensagem"); // %1: the chosen file
        const QByteArray rtf("{\\rtf1 r}");
        QTest::newRow("no keywords") << " ; , " << true << false << rtf << MensagemSemChave;
        QTest::newRow("no document") << "água" << false << false << rtf << MensagemSemArquivo;
        QTest::newRow("document held elsewhere") << "água" << true << true << rtf << MensagemAberto;
        QTest::newRow("empty document") << "água" << true << false << QByteArray()
                                        << QStringLiteral("O arquivo de relatório \"%1\" está vazio! Anexe um "
                                                          "arquivo com conteúdo.");
        QTest::newRow("character the database cannot hold") << "água \u2603" << true << false << rtf
                                                           << QStringLiteral("O campo \"Palavras-Chave\" contém o "
                                                                             "caractere \"\u2603\" (U+2603), que não "
                                                                             "pode ser gravado.\rRetire-o ou troque-o "
                                                                             "por outro antes de gravar.");
    }
    void recusas()
    {
        QFETCH(QString, chave);
        QFETCH(bool, documento);
        QFETCH(bool, apagado);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mensagem);
        const QString caminho = arquivo(QStringLiteral("r.rtf"), conteudo);
        preenche(300, chave, documento ? caminho : QString());
        if (apagado)
            QFile::remove(caminho);
        f_->BtGravar->click();
        QCOMPARE(amb_.msg->texts(),
                 QStringList{mensagem.contains(QLatin1String("%1")) ? mensagem.arg(QDir::toNativeSeparators(caminho))
                                                                    : mensagem});
        QVERIFY(relatorio().isEmpty());
        QCOMPARE(f_->mmResumo->toPlainText(), palavras(300));
        QCOMPARE(f_->edPalavrasChave->text(), chave);
        QVERIFY(f_->tabela()->alterada(f_->linhaAtual()));
        QVERIFY(!f_->findChild<app::TFrame1 *>());
    }

    // A new document for a report that has one: asked first; No keeps the
    // stored document (and its checksum) but saves the abstract and the
    // keywords; Yes replaces it.
    void substituiDocumento()
    {
        const QByteArray a("{\\rtf1 A}"), b("{\\rtf1 B}");
        preenche(300, QStringLiteral("primeira"), arquivo(QStringLiteral("a.rtf"), a));
        f_->BtGravar->click();
        QVERIFY(amb_.msg->shown.isEmpty());

        preenche(310, QStringLiteral("segunda"), arquivo(QStringLiteral("b.rtf"), b));
        amb_.msg->answers.enqueue(app::Answer::No);
        f_->BtGravar->click();
        QCOMPARE(amb_.msg->texts(), QStringList{PerguntaSubstitui});
        QCOMPARE(amb_.msg->shown.first().buttons, app::Buttons::YesNo);
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::Warning);
        QCOMPARE(
            rows(amb_.local, "select PALAVRAS_CHAVE, RESUMO, CRC_MD5, count(*) from PROJ_RELATORIO group by 1, 2, 3"),
            QStringList{QStringLiteral("segunda|%1|%2|1").arg(palavras(310), md5Hex(a))});

        amb_.msg->clear();
        anexa(arquivo(QStringLiteral("b.rtf"), b));
        amb_.msg->answers.enqueue(app::Answer::Yes);
        f_->BtGravar->click();
        QCOMPARE(amb_.msg->texts(), QStringList{PerguntaSubstitui});
        QCOMPARE(rows(amb_.local, "select CRC_MD5, count(*) from PROJ_RELATORIO group by 1"),
                 QStringList{md5Hex(b) + QStringLiteral("|1")});
    }

    // A row that may not be changed now (its call has no report period
    // running): typing is undone, saving and attaching are off, there is
    // nothing to send.
    void linhaSomenteLeitura()
    {
        plano(2);
        QCOMPARE(f_->tabela()->inteiro(f_->linhaAtual(), QStringLiteral("EDICAO")), 0);
        QVERIFY(!f_->BtGravar->isEnabled());
        QVERIFY(!f_->BtAnexar->isEnabled());
        QVERIFY(f_->BtEnviar->isHidden());
        f_->mmResumo->setFocus();
        QTest::keyClicks(f_->mmResumo, QStringLiteral("texto"));
        f_->mmResumo->setPlainText(QStringLiteral("colado"));
        f_->edPalavrasChave->setText(QStringLiteral("chave"));
        QVERIFY(f_->mmResumo->toPlainText().isEmpty());
        QVERIFY(f_->edPalavrasChave->text().isEmpty());
        QVERIFY(!f_->tabela()->alterada(f_->linhaAtual()));
        QVERIFY(!f_->GRAVA_RELATORIO());
        QVERIFY(relatorio().isEmpty());
    }

    // Edits stay with their row while the holder moves through the list and
    // sorts it.
    void edicoesFicamNaLinha()
    {
        f_->mmResumo->setPlainText(QStringLiteral("meu texto"));
        plano(2);
        QVERIFY(f_->mmResumo->toPlainText().isEmpty());
        // the first title click sorts ascending, the second descending
        QHeaderView *h = f_->DBGrid1->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(f_->tabela()->sentidoOrdem(), Qt::AscendingOrder);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(f_->tabela()->sentidoOrdem(), Qt::DescendingOrder);
        QCOMPARE(f_->tabela()->inteiro(f_->linhaAtual(), QStringLiteral("COD_PLANO")), 2);
        plano(1);
        QCOMPARE(f_->mmResumo->toPlainText(), QStringLiteral("meu texto"));
        QCOMPARE(f_->lbPalavras->text(), QStringLiteral("002 palavras."));
    }

    // Viewing: the chosen file itself; the stored document through the
    // suite folder's "<person>-RELATORIO.rtf"; neither: the message.
    void visualiza()
    {
        f_->BtVisualizar->setEnabled(true);
        f_->BtVisualizar->click();
        QCOMPARE(amb_.msg->texts(), QStringList{QStringLiteral("Não há arquivo anexado")});
        QVERIFY(abertos().isEmpty());

        const QByteArray doc("{\\rtf1 guardado}");
        const QString caminho = arquivo(QStringLiteral("v.rtf"), doc);
        preenche(300, QStringLiteral("água"), caminho);
        f_->BtVisualizar->click();
        QCOMPARE(abertos(), caminho + u'\n');
        f_->BtGravar->click();
        QFile::remove(amb_.dir.filePath(QStringLiteral("abertos")));
        f_->BtVisualizar->click();
        const QString temporario = amb_.dir.filePath(QStringLiteral("kebo/10-RELATORIO.rtf"));
        QCOMPARE(abertos(), temporario + u'\n');
        QFile f(temporario);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), doc);
        QVERIFY(!f_->findChild<app::TFrame1 *>());
    }

    // The advisor's opinion, once sent, shows on the "Parecer" page; an RTF
    // opinion as its plain text.
    void parecerDoOrientador()
    {
        preenche(300, QStringLiteral("água"), arquivo(QStringLiteral("r.rtf"), "{\\rtf1 r}"));
        f_->BtGravar->click();
        QVERIFY(f_->mmParecer->toPlainText().isEmpty());
        const QString rel = rows(amb_.local, "select COD_RELATORIO from PROJ_RELATORIO").value(0);
        testsupport::executa(amb_.local,
                             QStringLiteral("insert into PROJ_PARECERRELATORIO (COD_PROJETO, COD_PLANOTRABALHO, "
                                            "COD_RELATORIO, COD_AVALIADOR, PARECER, ATIVO, DATAHORA_IMP) values "
                                            "(1, 1, %1, 1, '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
                                            "Relat\\''f3rio \\b bom\\b0.\\par Aprovado.}', 'S', "
                                            "current_timestamp)")
                                 .arg(rel));
        abre();
        plano(1);
        QVERIFY(f_->mmParecer->isReadOnly());
        QCOMPARE(f_->mmParecer->toPlainText(), QStringLiteral("Relatório bom.\nAprovado."));
        QCOMPARE(f_->tabela()->texto(f_->linhaAtual(), QStringLiteral("STATUS_PARECER")),
                 QStringLiteral("Parecer emitido"));
        plano(2);
        QVERIFY(f_->mmParecer->toPlainText().isEmpty());
    }

    // Closing: a report saved and not sent is warned about first; then
    // unsaved edits bring the question: No closes and writes nothing; Yes
    // saves (with every check: a refused save keeps the window open with
    // the text). The title bar's close button runs the same.
    void fechamento()
    {
        f_->mmResumo->setPlainText(palavras(10));
        amb_.msg->answers.enqueue(app::Answer::Yes);
        QVERIFY(!f_->close());
        QCOMPARE(amb_.msg->texts(), (QStringList{PerguntaNaoGravados, MensagemMinimo}));
        QVERIFY(f_ && f_->isVisible());
        QCOMPARE(f_->mmResumo->toPlainText(), palavras(10));

        amb_.msg->clear();
        preenche(300, QStringLiteral("água"), arquivo(QStringLiteral("r.rtf"), "{\\rtf1 r}"));
        amb_.msg->answers.enqueue(app::Answer::Yes);
        auto *sub = qobject_cast<QMdiSubWindow *>(f_->parentWidget());
        QVERIFY(sub);
        sub->close();
        QCOMPARE(amb_.msg->texts(), QStringList{PerguntaNaoGravados});
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::Warning);
        QTRY_VERIFY(!f_);
        QCOMPARE(relatorio().size(), 1);
        QVERIFY(!amb_.w->topPanel()->isHidden() && !amb_.w->sideBar()->isHidden());

        // reopened, the saved row edited: the warning, then the question;
        // a refused save keeps the window and the text
        amb_.msg->clear();
        abre();
        plano(1);
        f_->mmResumo->setPlainText(palavras(20));
        amb_.msg->answers << app::Answer::Ok << app::Answer::Yes;
        f_->BtFechar->click();
        QCOMPARE(amb_.msg->texts(), (QStringList{AvisoNaoEnviado, PerguntaNaoGravados, MensagemMinimo}));
        QCOMPARE(amb_.msg->shown.first().icon, app::Icon::Warning);
        QVERIFY(f_ && f_->isVisible());
        QCOMPARE(f_->mmResumo->toPlainText(), palavras(20));

        // edits dropped with No
        amb_.msg->clear();
        f_->mmResumo->setPlainText(palavras(300));
        f_->edPalavrasChave->setText(QStringLiteral("outra"));
        amb_.msg->answers << app::Answer::Ok << app::Answer::No;
        f_->BtFechar->click();
        QCOMPARE(amb_.msg->texts(), (QStringList{AvisoNaoEnviado, PerguntaNaoGravados}));
        QTRY_VERIFY(!f_);
        QCOMPARE(rows(amb_.local, "select PALAVRAS_CHAVE from PROJ_RELATORIO"), QStringList{"água"});
    }

    // Sending first offers to save what was typed; each click has a sending
    // module of its own, writing its receipts where the editor was told.
    void envioGravaAntes()
    {
        preenche(300, QStringLiteral("água"), arquivo(QStringLiteral("r.rtf"), "{\\rtf1 r}"));
        f_->BtGravar->click();
        QVERIFY(!f_->BtEnviar->isHidden());
        f_->saida.pasta = amb_.dir.filePath(QStringLiteral("comprovantes"));
        QStringList comprovantes;
        f_->saida.abre = [&](const QString &c) { comprovantes << c; };
        f_->edPalavrasChave->setText(QStringLiteral("nova"));
        amb_.msg->answers.enqueue(app::Answer::Yes);
        f_->BtEnviar->click();
        QCOMPARE(amb_.msg->texts().value(0), PerguntaNaoGravados);
        QCOMPARE(rows(amb_.local, "select PALAVRAS_CHAVE from PROJ_RELATORIO"), QStringList{"nova"});
        QVERIFY(!f_->tabela()->alterada(f_->linhaAtual()));
        QList<TDMEnvio *> modulos = f_->findChildren<TDMEnvio *>();
        QCOMPARE(modulos.size(), 1);
        QCOMPARE(modulos.first()->saida.pasta, amb_.dir.filePath(QStringLiteral("comprovantes")));
        modulos.first()->saida.abre(QStringLiteral("x.pdf"));
        QCOMPARE(comprovantes, QStringList{"x.pdf"});
        QPointer<TDMEnvio> primeiro = modulos.first();
        f_->BtEnviar->click();
        QVERIFY(!primeiro);
        QCOMPARE(f_->findChildren<TDMEnvio *>().size(), 1);
    }

    // Saving one row keeps what was typed in the others: with a report
    // period running in plan 2's call too, the abstract typed there first
    // survives plan 1's save.
    void gravacaoGuardaOutrasLinhas()
    {
        testsupport::executa(amb_.local, QStringLiteral("insert into GER_PERIODOXEDITAL (COD_EDITAL, COD_MODALIDADE, "
                                                        "COD_PERIODO, DT_INICIO, DT_FIM) values (6, 1, 11, "
                                                        "current_timestamp - 1, current_timestamp + 1)"));
        abre();
        plano(2);
        QVERIFY(f_->BtGravar->isEnabled());
        f_->mmResumo->setPlainText(QStringLiteral("plano dois por escrever"));
        plano(1);
        preenche(300, QStringLiteral("água"), arquivo(QStringLiteral("r.rtf"), "{\\rtf1 r}"));
        f_->BtGravar->click();
        QVERIFY(amb_.msg->texts().isEmpty());
        QCOMPARE(rows(amb_.local, "select COD_PLANOTRABALHO from PROJ_RELATORIO"), QStringList{"1"});
        QCOMPARE(f_->tabela()->inteiro(f_->linhaAtual(), QStringLiteral("COD_PLANO")), 1);
        plano(2);
        QCOMPARE(f_->mmResumo->toPlainText(), QStringLiteral("plano dois por escrever"));
        QVERIFY(f_->tabela()->alterada(f_->linhaAtual()));
    }
};

QTEST_MAIN(TstRelatorioBolsista)
#include "tst_relatoriobolsista.moc"
