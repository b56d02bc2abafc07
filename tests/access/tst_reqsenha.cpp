// The password request: the CPF check, the refusals before anything is
// sent, a request filed in the central database, a failed sending, and the
// window's keys.

#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "UPrincipal.h"

#include "access/UFReqSenha.h"

#include "app/AppIdentity.h"
#include "app/WaitPanel.h"

#include "fb/Query.h"
#include "fb/Transaction.h"

#include "platform/MachineInfo.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using acesso::TFReqSenha;
using principal::TFormPrincipal;

namespace {

// Records, with each message, how many wait panels the login window held
// when it was shown.
class Messages : public testsupport::ScriptedMessages {
public:
    // host is the login dialog whose TFrame1 children are counted each time a message is shown.
    explicit Messages(QWidget *host)
        : host_(host)
    {
    }
    app::Answer show(QWidget *parent, const app::ShownMessage &message) override
    {
        // The count is taken before delegating, so it reflects the panels present when the message
        // appeared and the scripted answer is returned unchanged.
        panelsAtShow << host_->findChildren<app::TFrame1 *>().size();
        return ScriptedMessages::show(parent, message);
    }
    // One entry per shown message, in the order the messages appeared.
    QList<qsizetype> panelsAtShow;

private:
    QWidget *host_;
};

// The four text boxes and the kind of user as typed into the window; tipo selects the radio button
// RadioGroup1Item<tipo>.
struct Pedido {
    QString cpf, nome, rg, email;
    int tipo = -1; // index of the kind of user, -1 for none
};

// Shown with the title "ERRO" when the CPF mask is not filled in, unlike the other refusals, which
// carry the application title.
const QString kMascara = QStringLiteral("Erro - Data inválida, pressione \"ESC\" para cancelar");
const QString kCpfInvalido = QStringLiteral("CPF Inválido. Verifique.");
// The \r breaks the message into two lines.
const QString kSucesso = QStringLiteral("Após a Verificação do Pedido\rUma Nova Senha Estará Sendo Enviada para o "
                                        "E-mail Cadastrado Anteriomente no Sistema!");
const QString kTituloSucesso = QStringLiteral("Envio de Requisição à REITORIA-ZUV Realizado com Sucesso!");
const QString kFalha = QStringLiteral("Não Foi Possível Enviar a Requisição para a REITORIA. Tente Novamente!");
const QString kTituloFalha = QStringLiteral("Erro! Envio de Requisição à REITORIA-ZUV Falhou");

// A request that passes every check; tipo 2 is the button captioned "Extensão", which is also the
// text stored in TIPOUSUARIO.
const Pedido kCompleto{QStringLiteral("52998224725"), QStringLiteral("Maria da Conceição Araújo"),
                       QStringLiteral("12.345.678-9"), QStringLiteral("maria@zuv.edu.br"), 2};

// The main window, noting each wait panel shown ("message@host") and how
// many are still up.
class Principal : public TFormPrincipal {
public:
    app::TFrame1 *AguardeProcessando(const QString &message, QWidget *host) override
    {
        // A null host leaves nothing after the '@', so only panels hosted by the login dialog show
        // "@FrLogin".
        aguarde << message + u'@' + (host ? host->objectName() : QString());
        ++abertos;
        return TFormPrincipal::AguardeProcessando(message, host);
    }
    void DestroiAguardeProcessando(app::TFrame1 *panel) override
    {
        // abertos returns to 0 only when every panel opened was also destroyed.
        --abertos;
        TFormPrincipal::DestroiAguardeProcessando(panel);
    }
    QStringList aguarde;
    int abertos = 0;
};

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry Pedido and app::Icon values.
Q_DECLARE_METATYPE(Pedido)
Q_DECLARE_METATYPE(app::Icon)

class TstReqSenha : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{testsupport::testTmpRoot() + QStringLiteral("/reqsenha-XXXXXX")};
    // Numbers the central database files, so each prepara creates a new file in the same temporary
    // directory.
    int bases_ = 0;

    // The main window, the login window that hosts the wait panels, and its
    // central connection to a fresh central database.
    struct Cena {
        Principal principal;
        std::unique_ptr<fb::Database> central;
        // Members are destroyed in reverse order of declaration, so login goes before central and
        // principal, which the windows opened by abre were handed.
        QDialog login;
        QString path;
    };
    // Reset in cleanup and rebuilt by prepara; it is null in tests that never call prepara, such
    // as cpfValido.
    std::unique_ptr<Cena> cena_;

    // Valid only after prepara has built the scene.
    fb::Database &central() { return *cena_->central; }

    TFReqSenha *abre(fb::Database *db = nullptr)
    {
        // Without an argument the window uses the scene's central connection; twoRequests passes a
        // second connection to the same file.
        auto *w = new TFReqSenha(cena_->principal, db ? *db : central(), &cena_->login);
        w->show();
        return w;
    }

    static void preenche(TFReqSenha *w, const Pedido &p)
    {
        // setText bypasses keystrokes, so the masked CPF box receives the digits directly, and a
        // tipo of -1 leaves every radio button unchecked.
        w->EdCPF->setText(p.cpf);
        w->EdNome->setText(p.nome);
        w->EdRG->setText(p.rg);
        w->EdEmail->setText(p.email);
        if (p.tipo >= 0)
            w->RadioGroup1->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item%1").arg(p.tipo))->click();
    }

    // A second connection, so that only committed rows are seen.
    std::unique_ptr<fb::Database> leitura()
    {
        auto db = std::make_unique<fb::Database>(cena_->path, testsupport::sysdba());
        db->connect();
        return db;
    }

    qint64 escalar(const QString &sql)
    {
        // A new connection for each call, closed on return; the result is the first column of the
        // first row read as a 64-bit integer.
        fb::Database db(cena_->path, testsupport::sysdba());
        db.connect();
        fb::Query q(db, sql);
        q.open();
        return q.field(0).asInt64();
    }

    QDateTime horaDoServidor()
    {
        // The database server's clock, so the bounds compared with DTHORA_PEDIDO come from the
        // same clock that stamps the row.
        fb::Database db(cena_->path, testsupport::sysdba());
        db.connect();
        fb::Query q(db, QStringLiteral("select current_timestamp as DATA from rdb$database"));
        q.open();
        return q.field(0).asDateTime();
    }

    // Made by the tests that open the window.
    void prepara()
    {
        cena_ = std::make_unique<Cena>();
        // Each call yields a new file, central1.fdb, central2.fdb and so on, so no test sees rows
        // left by another.
        cena_->path = testsupport::freshDatabase(schema::Kind::Central, dir_.path(),
                                                 QStringLiteral("central%1.fdb").arg(++bases_));
        cena_->central = std::make_unique<fb::Database>(cena_->path, testsupport::sysdba());
        cena_->central->connect();
        // The wait panels are recorded as "message@" plus the host's objectName, hence the
        // "@FrLogin" in the expected lists.
        cena_->login.setObjectName(QStringLiteral("FrLogin"));
        cena_->login.resize(330, 250);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Both directories are pointed inside the temporary directory; f12CapturesTheScreen later
        // reads erro.txt from there.
        qputenv("TALVO_APP_DIR", dir_.path().toLocal8Bit());
        qputenv("KEBO_DIR", dir_.filePath(QStringLiteral("KEBO")).toLocal8Bit());
    }

    void cleanup()
    {
        // Destroying the scene after each test also removes the windows opened on the login
        // dialog.
        cena_.reset();
    }

    void cpfValido_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "52998224725" << true;
        // When 11 minus the remainder is 11, the first check digit is 0.
        QTest::newRow("first digit from 11 - 0 = 11 is 0") << "90748337806" << true;
        QTest::newRow("first digit from 11 - 1 = 10 is 0") << "30401198006" << true;
        // The same CPF with the first check digit written as 1 instead of 0 is refused.
        QTest::newRow("first digit 10 written as 1") << "30401198016" << false;
        QTest::newRow("second digit from 11 - 1 = 10 is 0") << "87623286030" << true;
        QTest::newRow("second digit from 11 - 0 = 11 is 0") << "12904047980" << true;
        // Eleven equal digits are refused.
        QTest::newRow("all ones") << "11111111111" << false;
        QTest::newRow("all zeros") << "00000000000" << false;
        QTest::newRow("wrong first digit") << "52998224735" << false;
        QTest::newRow("wrong second digit") << "52998224724" << false;
        QTest::newRow("empty") << "" << false;
        // Ten digits are refused.
        QTest::newRow("ten digits") << "5299822472" << false;
    }

    void cpfValido()
    {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        // CPFValido is static, so no window or database is needed here.
        QCOMPARE(TFReqSenha::CPFValido(digits), valid);
    }

    // The window as it opens: its page, captions, boxes, and the status panel
    // emptied; the opening wait panel is gone again.
    void opening()
    {
        prepara();
        Messages messages(&cena_->login);
        // Text placed in panel 0 beforehand, so that its being emptied on opening can be checked
        // below.
        cena_->principal.setPanelText(0, QStringLiteral("Local On"));
        QPointer<TFReqSenha> w = abre();
        QCOMPARE(w->objectName(), QStringLiteral("FReqSenha"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Requisição de Senha:"));
        QCOMPARE(w->size(), QSize(616, 372));
        // Equal minimum and maximum sizes keep the window at 616 by 372.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
            QVERIFY(!(w->windowFlags() & hint));
        const QPoint screenCentre(app::screenSize().width() / 2, app::screenSize().height() / 2);
        // Centred on the screen, allowing up to 2 pixels of rounding.
        QVERIFY((w->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QCOMPARE(cena_->principal.panelText(0), QString());
        // Exactly one panel, "Aguarde ..." with a space, hosted by the login dialog while the
        // window opens; abertos at 0 means it was destroyed again.
        QCOMPARE(cena_->principal.aguarde, QStringList{"Aguarde ...@FrLogin"});
        QCOMPARE(cena_->principal.abertos, 0);
        QVERIFY(cena_->login.findChildren<app::TFrame1 *>().isEmpty());

        // A single page with its tab bar hidden; Enviar sits on the page while Fechar sits outside
        // it, below.
        QCOMPARE(w->PageControl1->count(), 1);
        QVERIFY(!w->PageControl1->tabBar()->isVisible());
        QVERIFY(w->TabSheet1->isAncestorOf(w->BtEnviar));
        QVERIFY(!w->PageControl1->isAncestorOf(w->BtFechar));
        QVERIFY(w->PageControl1->geometry().bottom() < w->BtFechar->geometry().top());
        QCOMPARE(w->BtEnviar->text(), QStringLiteral("Enviar Requisição"));
        QCOMPARE(w->BtFechar->text(), QStringLiteral("Fechar"));
        QVERIFY(w->BtEnviar->isEnabled());

        const std::pair<QLabel *, QString> captions[] = {{w->Label1, "CPF do \nRequisitante:"},
                                                         {w->Label2, "Nome do \nRequisitante:"},
                                                         {w->Label3, "R.G. do \nRequisitante:"},
                                                         {w->Label4, "E-mail do \nRequisitante:"}};
        for (const auto &[label, caption] : captions)
            QCOMPARE(label->text(), caption);
        // A QLineEdit with an input mask returns its separators without the blank characters,
        // hence the text checked next.
        QCOMPARE(w->EdCPF->inputMask(), QStringLiteral("999.999.999-99;_"));
        QCOMPARE(w->EdNome->maxLength(), 100);
        QCOMPARE(w->EdRG->maxLength(), 20);
        QCOMPARE(w->EdEmail->maxLength(), 100);
        QCOMPARE(w->EdCPF->text(), QStringLiteral("..-")); // the mask alone
        for (QLineEdit *box : {w->EdNome, w->EdRG, w->EdEmail})
            QVERIFY(box->text().isEmpty());

        QCOMPARE(w->RadioGroup1->title(), QStringLiteral(" Tipo de Usuário: "));
        // The list order gives each button's index in RadioGroup1Item<n>.
        const QStringList tipos{"Bolsista", "Pesquisador", "Extensão"};
        QRadioButton *anterior = nullptr;
        for (int i = 0; i < tipos.size(); ++i) {
            auto *r = w->RadioGroup1->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item%1").arg(i));
            QVERIFY(r);
            QCOMPARE(r->text(), tipos[i]);
            QVERIFY(!r->isChecked());
            if (anterior) // in a row
                QVERIFY(anterior->geometry().right() < r->geometry().left());
            anterior = r;
        }
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(central().connected());

        QTest::mouseClick(w->BtFechar, Qt::LeftButton);
        // Deletion on close happens through posted deferred-delete events; flushing them lets the
        // QPointer check below see the result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w); // closing destroys it
    }

    // Nothing is sent while the CPF or a required field is wrong: one message,
    // the focus in the box to correct, no protocol drawn and no row.
    void refusals_data()
    {
        QTest::addColumn<Pedido>("pedido");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<app::Icon>("icon");
        QTest::addColumn<QString>("focus");
        // The title of every refusal but the mask one.
        const QString appTitle = app::kAppTitle;
        // Copies the complete request and applies one change, so each row differs from a valid
        // request only in the fields it names.
        const auto com = [](auto change) {
            Pedido p = kCompleto;
            change(p);
            return p;
        };
        const auto preencha = [](const char *label) {
            return QStringLiteral("Preencha o campo '%1'").arg(QString::fromUtf8(label));
        };
        QTest::newRow("CPF half typed: the mask refuses")
            << com([](Pedido &p) { p.cpf = "52998"; p.nome.clear(); }) << kMascara << "ERRO" << app::Icon::Warning
            << "EdCPF";
        QTest::newRow("wrong check digits") << com([](Pedido &p) { p.cpf = "52998224724"; p.nome.clear(); })
                                            << kCpfInvalido << appTitle << app::Icon::Warning << "EdCPF";
        QTest::newRow("111.111.111-11") << com([](Pedido &p) { p.cpf = "11111111111"; }) << kCpfInvalido << appTitle
                                        << app::Icon::Warning << "EdCPF";
        QTest::newRow("000.000.000-00") << com([](Pedido &p) { p.cpf = "00000000000"; }) << kCpfInvalido << appTitle
                                        << app::Icon::Warning << "EdCPF";
        QTest::newRow("no CPF") << com([](Pedido &p) { p.cpf.clear(); }) << kCpfInvalido << appTitle
                                << app::Icon::Warning << "EdCPF";
        QTest::newRow("name first of several blanks")
            << com([](Pedido &p) { p.nome.clear(); p.email.clear(); p.tipo = -1; })
            << preencha("Nome do Requisitante") << appTitle << app::Icon::Information << "EdNome";
        // A R.G. of three spaces counts as empty, and it is reported before the missing kind of
        // user.
        QTest::newRow("R.G. of blanks only") << com([](Pedido &p) { p.rg = "   "; p.tipo = -1; })
                                             << preencha("R.G. do Requisitante") << appTitle
                                             << app::Icon::Information << "EdRG";
        QTest::newRow("only the e-mail empty") << com([](Pedido &p) { p.email.clear(); })
                                               << preencha("E-mail do Requisitante") << appTitle
                                               << app::Icon::Information << "EdEmail";
        QTest::newRow("no kind of user") << com([](Pedido &p) { p.tipo = -1; }) << preencha("Tipo de Usuário")
                                         << appTitle << app::Icon::Information << "RadioGroup1Item0";
    }

    void refusals()
    {
        QFETCH(Pedido, pedido);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(app::Icon, icon);
        QFETCH(QString, focus);
        prepara();
        Messages messages(&cena_->login);
        TFReqSenha *w = abre();
        preenche(w, pedido);
        // Focus is parked on Fechar first, so the focus check proves the window moved it to the
        // box to correct.
        w->BtFechar->setFocus();
        QTest::mouseClick(w->BtEnviar, Qt::LeftButton);

        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.shown[0].title, title);
        QCOMPARE(messages.shown[0].icon, icon);
        QCOMPARE(messages.shown[0].buttons, app::Buttons::Ok);
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QVERIFY(w->BtEnviar->isEnabled());
        QVERIFY(central().connected());
        QCOMPARE(cena_->principal.aguarde, QStringList{"Aguarde ...@FrLogin"}); // nothing sent
        // GEN_ID with a step of 0 reads the generator without advancing it, so 0 means no protocol
        // was drawn.
        QCOMPARE(escalar(QStringLiteral("SELECT GEN_ID(COD_REQSENHA_GEN,0) FROM RDB$DATABASE")), qint64(0));
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM GER_REQSENHA")), qint64(0));
    }

    // A complete request: the row under the generator's protocol, the log,
    // the message, and the connection given up.
    void request()
    {
        prepara();
        Messages messages(&cena_->login);
        TFReqSenha *w = abre();
        // Key clicks reach the masked box only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->EdCPF->setFocus();
        // Puts the cursor at the start of the mask, so the typed digits fill it from the first
        // position.
        w->EdCPF->home(false);
        QTest::keyClicks(w->EdCPF, kCompleto.cpf);
        QCOMPARE(w->EdCPF->text(), QStringLiteral("529.982.247-25"));
        w->EdNome->setText(kCompleto.nome); // accents: QTest types only ASCII
        QTest::keyClicks(w->EdRG, kCompleto.rg);
        QTest::keyClicks(w->EdEmail, kCompleto.email);
        QTest::mouseClick(w->RadioGroup1->findChild<QRadioButton *>(QStringLiteral("RadioGroup1Item2")),
                          Qt::LeftButton);
        QDateTime antes = horaDoServidor();
        // Milliseconds are dropped from the lower bound in case the stored stamp drops them:
        // 10:00:00.700 becomes 10:00:00.000, so a row stamped 10:00:00 is still inside.
        antes = antes.addMSecs(-antes.time().msec());
        QTest::mouseClick(w->BtEnviar, Qt::LeftButton);
        const QDateTime depois = horaDoServidor();

        QCOMPARE(messages.texts(), QStringList{kSucesso});
        QCOMPARE(messages.shown[0].title, kTituloSucesso);
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        // No panel is left on the login dialog when the success message appears.
        QCOMPARE(messages.panelsAtShow, QList<qsizetype>{0});
        // The second panel, "Aguarde..." without a space, is the one shown while sending.
        QCOMPARE(cena_->principal.aguarde, QStringList({"Aguarde ...@FrLogin", "Aguarde...@FrLogin"}));
        QCOMPARE(cena_->principal.abertos, 0);
        QVERIFY(!w->BtEnviar->isEnabled());
        QVERIFY(!central().connected());
        // After a success the connection is closed and its parameters hold only empty values.
        QCOMPARE(central().params().toLines(),
                 QStringList({"user_name=", "password=", "lc_ctype=", "sql_role_name="}));

        const auto db = leitura();
        fb::Query gen(*db, QStringLiteral("SELECT GEN_ID(COD_REQSENHA_GEN,0) FROM RDB$DATABASE"));
        gen.open();
        fb::Query row(*db, QStringLiteral("SELECT * FROM GER_REQSENHA"));
        row.open();
        QVERIFY(!row.eof());
        // With a single row, equality with the generator's current value shows the row took the
        // protocol the generator drew.
        QCOMPARE(row[QStringLiteral("COD_REQSENHA")].asInt64(), gen.field(0).asInt64());
        QCOMPARE(row[QStringLiteral("CPF_REQUISITANTE")].asString(), kCompleto.cpf);
        QCOMPARE(row[QStringLiteral("NOME_REQUISITANTE")].asString(), kCompleto.nome);
        QCOMPARE(row[QStringLiteral("RG_REQUISITANTE")].asString(), kCompleto.rg);
        QCOMPARE(row[QStringLiteral("EMAIL_REQUISITANTE")].asString(), kCompleto.email);
        QCOMPARE(row[QStringLiteral("TIPOUSUARIO")].asString(), QStringLiteral("Extensão"));
        // The fields for the later review of the request are left null.
        for (const char *vazio : {"AUTORIZADO", "MOTIVO", "DT_AUTORIZACAO"})
            QVERIFY2(row[QString::fromLatin1(vazio)].isNull(), vazio);
        const QDateTime pedido = row[QStringLiteral("DTHORA_PEDIDO")].asDateTime();
        QVERIFY2(antes <= pedido && pedido <= depois,
                 qPrintable(pedido.toString(Qt::ISODateWithMs) + " fora de " + antes.toString(Qt::ISODateWithMs) +
                            " .. " + depois.toString(Qt::ISODateWithMs)));
        QCOMPARE(row[QStringLiteral("DT_PEDIDO")].asDate(), pedido.date());
        // The machine lines as gathered now; free memory may have moved since.
        const QStringList inf = row[QStringLiteral("INF_MAQ")].asString().split(QStringLiteral("\r\n"));
        const QStringList agora = platform::machineInfoLines(platform::genericInfo(), platform::systemInfo());
        // Eight lines joined by CRLF; only the first six are compared, since the two memory lines
        // change between readings.
        QCOMPARE(inf.size(), 8);
        QCOMPARE(inf.mid(0, 6), agora.mid(0, 6));
        QVERIFY(inf[6].startsWith(QStringLiteral("Memória Livre: ")));
        QVERIFY(inf[7].startsWith(QStringLiteral("Memória Utilizada: ")));
        row.next();
        QVERIFY(row.eof());

        fb::Query log(*db, QStringLiteral("SELECT * FROM GER_LOG"));
        log.open();
        QVERIFY(!log.eof());
        // One log row of type 9, with zero project and person, naming the requester.
        QCOMPARE(log[QStringLiteral("COD_TIPOLOG")].asInt(), 9);
        QCOMPARE(log[QStringLiteral("COD_PROJETO")].asInt(), 0);
        QCOMPARE(log[QStringLiteral("COD_PESSOA")].asInt(), 0);
        QCOMPARE(log[QStringLiteral("DESCRICAOLOG")].asString(),
                 QStringLiteral("Formulário: FReqSenha -- Requisição de SENHA - Requisitante: ") + kCompleto.nome);
        log.next();
        QVERIFY(log.eof());
    }

    // Two windows on two connections, sending one after the other: two
    // rows under two protocols.
    void twoRequests()
    {
        prepara();
        Messages messages(&cena_->login);
        fb::Database outra(cena_->path, testsupport::sysdba());
        outra.connect();
        TFReqSenha *primeira = abre();
        // The second window writes through its own connection to the same file, so the two
        // requests come from separate connections.
        TFReqSenha *segunda = abre(&outra);
        preenche(primeira, kCompleto);
        Pedido p = kCompleto;
        p.cpf = QStringLiteral("90748337806");
        p.nome = QStringLiteral("João Batista");
        p.tipo = 0;
        preenche(segunda, p);
        QTest::mouseClick(primeira->BtEnviar, Qt::LeftButton);
        QTest::mouseClick(segunda->BtEnviar, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList({kSucesso, kSucesso}));

        const auto db = leitura();
        // Ordered by protocol, so the first window's row comes first.
        fb::Query q(*db, QStringLiteral("SELECT COD_REQSENHA, NOME_REQUISITANTE, TIPOUSUARIO FROM GER_REQSENHA "
                                       "ORDER BY COD_REQSENHA"));
        QStringList rows;
        QList<qint64> protocolos;
        for (q.open(); !q.eof(); q.next()) {
            protocolos << q.field(0).asInt64();
            rows << q.field(1).asString() + u'/' + q.field(2).asString();
        }
        // Each row keeps its own kind of user; tipo 0 is stored as "Bolsista".
        QCOMPARE(rows, QStringList({kCompleto.nome + "/Extensão", "João Batista/Bolsista"}));
        QCOMPARE(protocolos.size(), 2);
        QVERIFY(protocolos[0] != protocolos[1]);
    }

    // The central connection gone before sending: the failure message, the
    // wait panel removed and the form left for another try, which succeeds.
    void failureThenRetry()
    {
        prepara();
        Messages messages(&cena_->login);
        TFReqSenha *w = abre();
        preenche(w, kCompleto);
        // The connection is closed after the form is filled, so only the sending fails.
        central().disconnect();
        QTest::mouseClick(w->BtEnviar, Qt::LeftButton);

        QCOMPARE(messages.texts(), QStringList{kFalha});
        QCOMPARE(messages.shown[0].title, kTituloFalha);
        QCOMPARE(messages.shown[0].icon, app::Icon::Warning);
        // The sending panel was opened and removed again before the failure message appeared.
        QCOMPARE(messages.panelsAtShow, QList<qsizetype>{0});
        QCOMPARE(cena_->principal.aguarde, QStringList({"Aguarde ...@FrLogin", "Aguarde...@FrLogin"}));
        QCOMPARE(cena_->principal.abertos, 0);
        // Enviar stays enabled and the fields keep their text, so the same request can be sent
        // again.
        QVERIFY(w->BtEnviar->isEnabled());
        QCOMPARE(w->EdNome->text(), kCompleto.nome);
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM GER_REQSENHA")), qint64(0));

        messages.clear();
        // With the connection reopened, the same form sends successfully.
        central().connect();
        QTest::mouseClick(w->BtEnviar, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{kSucesso});
        QVERIFY(!w->BtEnviar->isEnabled());
        // Exactly one row for this CPF: the failed try left nothing behind.
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM GER_REQSENHA WHERE CPF_REQUISITANTE = '52998224725'")),
                 qint64(1));
    }

    // Enter in a field moves on to the next control and sends nothing.
    void enterMovesOn_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("CPF") << "EdCPF" << "EdNome";
        QTest::newRow("name") << "EdNome" << "EdRG";
        QTest::newRow("R.G.") << "EdRG" << "EdEmail";
        // Enter in the last box moves on to the first radio button.
        QTest::newRow("e-mail") << "EdEmail" << "RadioGroup1Item0";
    }

    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        prepara();
        Messages messages(&cena_->login);
        TFReqSenha *w = abre();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The form is complete, so a Return that sent the request would show a message and leave a
        // row; the checks below see neither.
        preenche(w, kCompleto);
        auto *box = w->findChild<QWidget *>(from);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), to);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM GER_REQSENHA")), qint64(0));
    }

    // F12 starts the screen-capture report from this window.
    void f12CapturesTheScreen()
    {
        qputenv("TALVO_SMTP_URL", "smtp://127.0.0.1:1"); // nobody listens: no mail leaves
        prepara();
        Messages messages(&cena_->login);
        TFReqSenha *w = abre();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->EdNome->setFocus();
        // F12 pressed in EdNome, so the report names that control and this form.
        QTest::keyClick(w->EdNome, Qt::Key_F12);
        // Unset right after the key, so the unreachable mail address does not affect the tests
        // that follow.
        qunsetenv("TALVO_SMTP_URL");
        QVERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.shown[0].text, QStringLiteral("Você irá enviar informações do Sistema para a Reitoria"));
        // Written to the application directory set in initTestCase.
        QFile txt(dir_.filePath(QStringLiteral("erro.txt")));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        // Read as raw bytes and matched with CRLF line endings.
        const QByteArray lines = txt.readAll();
        QVERIFY(lines.contains("\r\nControle: EdNome\r\n"));
        QVERIFY(lines.contains("\r\nFormul\xe1rio: FReqSenha\r\n"));
        QVERIFY(w->isVisible()); // nothing closed
    }
};

QTEST_MAIN(TstReqSenha)
#include "tst_reqsenha.moc"
