/*
 * Runs the login dialog. The constructor builds the form, checks the database setup and, when the
 * program gets exactly a user and a password as arguments, presses OK by itself. BLoginClick
 * either runs tentativa or opens the password-request window over the central connection
 * DBReitoria0. tentativa checks the module row, turns away users who are only students, reads the
 * profile's permission rows and applies them to the main window. When no rows come back it offers
 * an activation through ALTERASENHA and calls itself again. falhas_ counts refusals, and
 * verificaLimite closes the main window once more than three are counted.
 */
#include "UFrLogin.h"

#include "Ativacao.h"
#include "Permissoes.h"
#include "UFReqSenha.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/ErrorReport.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include "fb/Metadata.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "text/Win1252.h"

#include "platform/CommandLine.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace acesso {

const QString TFrLogin::kSiteOnLine = QStringLiteral("http://www.zuv.edu.br/bolsistas");

namespace {

// A typed text that can be compared with the stored names and passwords at
// all: one the database's character set holds, no longer than the columns.
bool comparavel(const QString &text)
{
    // canEncode decides whether the database's character set holds the text. Text it cannot hold,
    // or text over 250 characters, could never equal a stored name or password, so it is kept out
    // of the comparisons.
    return text.size() <= 250 && text::win1252::canEncode(text);
}

const QString kRecusa = QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente");

// Characters of the local user-name column.
int tamanhoNomeUsuario(fb::Database &local)
{
    // The column metadata is read through the local default transaction. A missing column gives 0,
    // which tentativa takes as no length limit.
    const QList<fb::ColumnInfo> colunas = fb::tableColumns(local, local.defaultTransaction(), QStringLiteral("GER_USUARIO"));
    const fb::ColumnInfo *c = fb::findColumn(colunas, QStringLiteral("NOME_USUARIO"));
    return c ? c->charLength : 0;
}

} // namespace

TFrLogin::TFrLogin(QWidget *principal)
    : QDialog(principal)
    , shell_(app::Shell::of(principal))
{
    setObjectName(QStringLiteral("FrLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // The tag is read back as the module code in every login and permission query, so it must
    // agree with the COD_MODULO 2 that linhaDoModulo looks up.
    setProperty("tag", 2);
    setProperty("helpContext", app::kLoginHelpContext);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *heading = new QLabel(QStringLiteral("Sistema de Projetos \n            ZUV"));
    heading->setObjectName(QStringLiteral("Label3"));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    EUser = new QLineEdit;
    EUser->setObjectName(QStringLiteral("EUser"));
    EPass = new QLineEdit;
    EPass->setObjectName(QStringLiteral("EPass"));
    EPass->setMaxLength(10);
    EPass->setEchoMode(QLineEdit::Password);
    EPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"

    RadioGroup1 = new QGroupBox;
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioLogar = new QRadioButton(QStringLiteral("Logar Sistema"));
    RadioLogar->setObjectName(QStringLiteral("RadioLogar"));
    RadioEsqueci = new QRadioButton(QStringLiteral("Esqueci a Senha/Novos Usuários"));
    RadioEsqueci->setObjectName(QStringLiteral("RadioEsqueci"));
    RadioLogar->setChecked(true);
    auto *radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(RadioLogar);
    radios->addWidget(RadioEsqueci);

    BLogin = new QPushButton(QStringLiteral("OK"));
    BLogin->setObjectName(QStringLiteral("BLogin"));
    // Neither button takes Enter as a press, because eventFilter turns Enter into a move to the
    // next field.
    BLogin->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("Encerrar"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Usuário:")), 0, 0);
    form->addWidget(EUser, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Senha:")), 1, 0);
    form->addWidget(EPass, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BLogin);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(340, 260)));
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    app::connectAction(BLogin, &QPushButton::clicked, this, &TFrLogin::BLoginClick);
    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFrLogin::BitBtn1Click);
    // Filtering these three widgets is what gives them Enter-as-Tab, the F12 screen capture and
    // the swallowed Ctrl+Break on the password.
    for (QWidget *w : {static_cast<QWidget *>(EUser), static_cast<QWidget *>(EPass), static_cast<QWidget *>(BLogin)})
        w->installEventFilter(this);

    // Creation: the error handler, the configuration check, and the login
    // given on the command line.
    app::installErrorHandler();
    // With a failed configuration check the constructor stops here, so the command-line login
    // never runs.
    if (!app::VERIFICAFIREBIRD(shell()))
        return;
    const QStringList args = QCoreApplication::arguments();
    // Three arguments mean the program name, a user and a password. For example, "prog alice -"
    // fills EUser with alice and reads the password from standard input.
    if (args.size() == 3) {
        linhaDeComando_ = true;
        EUser->setText(args[1]);
        // "-" in place of the password: it comes on standard input.
        QFile entrada;
        if (args[2] == u"-")
            entrada.open(stdin, QIODevice::ReadOnly);
        // entrada is opened only when the argument is "-"; for any other password it reaches
        // passwordArgument unopened.
        EPass->setText(platform::passwordArgument(args[2], entrada));
        try {
            // A SilentAbort is already caught inside BLoginClick; only other errors reach these
            // handlers.
            BLoginClick();
        } catch (const std::exception &e) {
            // An automatic login that fails is not reported to the user.
            qWarning("login automático falhou: %s", e.what());
        } catch (...) {
            qWarning("login automático falhou");
        }
    }
}

TFrLogin::~TFrLogin() = default;

void TFrLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started by another program with a user and a password, the
    // application logged in by itself and offers no second login.
    if (linhaDeComando_)
        app::runLater(this, [this] { BitBtn1Click(); });
}

bool TFrLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consuming the key keeps Enter from reaching the dialog's default-button handling.
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_F12) {
            app::CapturaTela();
            return true;
        }
        if (watched == EPass && key == Qt::Key_Cancel) // Ctrl+Break
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

app::Shell &TFrLogin::shell() const
{
    if (!shell_)
        throw std::logic_error("login fora da janela principal");
    return *shell_;
}

void TFrLogin::BitBtn1Click()
{
    reject();
    shell().closeMainWindow();
}

void TFrLogin::BLoginClick()
{
    app::Shell &s = shell();
    // ativou_ is reset on each press, so the recursive retries inside tentativa can tell that an
    // activation already ran during this press.
    app::INICIABD(&s, s.DBLocal0(), QStringLiteral("BD_PESQUISADOR"));
    ativou_ = false;
    try {
        if (RadioLogar->isChecked()) {
            tentativa();
        } else {
            DBReitoria0.conecta(s, this);
            // The request window is built on demand and deleted after its modal run. The QPointer
            // goes null, so the next press builds a fresh one. If the window already destroyed
            // itself on closing, the pointer is null and the delete does nothing.
            if (!reqSenha_)
                reqSenha_ = new TFReqSenha(shell(), DBReitoria0, this);
            reqSenha_->exec();
            delete reqSenha_.data();
        }
    } catch (const app::SilentAbort &) {
        // An abandoned attempt skips both the person's name in the status panel and the
        // synchronisation.
        return; // the attempt was abandoned: nothing more
    }
    s.ConectaLocal();
    // This runs after either branch. With no matching person, for example CodPessoaLogada still 0,
    // panel 4 keeps its text.
    fb::Query q(s.DBLocal0(), QStringLiteral("Select NOMECOMPLETO From GER_PESSOA Where COD_PESSOA=:CDPESSOA"));
    q.setInt(QStringLiteral("CDPESSOA"), s.CodPessoaLogada);
    q.open();
    if (!q.eof())
        s.setPanelText(4, q.field(QStringLiteral("NOMECOMPLETO")).asString());
    // The window closes once the attempt is over; then, if it was asked for,
    // the synchronisation.
    if (fechado_ && SincronizaAposLogin)
        sincronizar();
}

bool TFrLogin::linhaDoModulo()
{
    app::Shell &s = shell();
    s.ConectaLocal();
    // A missing row for module 2, or a VERSAO/REVISAO pair other than the shell's, shows a
    // message, closes the main window and ends the attempt through SilentAbort.
    fb::Query q(s.DBLocal0(), QStringLiteral("Select * From GER_MODULO Where COD_MODULO = 2"));
    q.open();
    if (q.eof()) {
        app::message(QStringLiteral("Este módulo não esta ativo\re será finalizado"));
        s.closeMainWindow();
        throw app::SilentAbort();
    }
    const int versao = q.field(QStringLiteral("VERSAO")).asInt();
    const int revisao = q.field(QStringLiteral("REVISAO")).asInt();
    if (versao != s.VersaoModulo || revisao != s.RevisaoModulo) {
        app::message(QStringLiteral("Versão do Banco de Dados Local é Incompatível com o Sistema.\r\r"
                                    "Versão do KEBO Local: (%1)  -  Revisão (%2)\r"
                                    "Atualizar para a Versão (%3)  -  Revisão (%4)\r\r"
                                    "Faça o Download da Atualização do sistema em %5")
                         .arg(s.VersaoModulo)
                         .arg(s.RevisaoModulo)
                         .arg(versao)
                         .arg(revisao)
                         .arg(app::kDownloadPage));
        s.closeMainWindow();
        throw app::SilentAbort();
    }
    // The result is true when the BYTES column of the module row is 0.
    return q.field(QStringLiteral("BYTES")).asInt() == 0;
}

void TFrLogin::verificaLimite()
{
    // The limit trips on the fourth refusal. limiteMostrado_ keeps the message to one showing,
    // although this runs at the end of every nested tentativa and in the activation's error path.
    if (falhas_ > 3 && !limiteMostrado_) {
        limiteMostrado_ = true;
        app::message(QStringLiteral("Esgotadas tentativas de Login - Encerrando Aplicação"));
        shell().closeMainWindow();
    }
}

void TFrLogin::tentativa()
{
    app::Shell &s = shell();
    // The flag is cleared before linhaDoModulo, so an abort there leaves it false.
    SincronizaAposLogin = false;
    const bool nuncaSincronizado = linhaDoModulo();
    if (!s.IBTransact().active())
        s.IBTransact().start();
    SincronizaAposLogin = nuncaSincronizado;

    const QString usuario = EUser->text();
    const QString senha = EPass->text();

    // A user name longer than its column is no user of any machine: refused
    // before anything is looked up or activated.
    const int tamanho = tamanhoNomeUsuario(s.DBLocal0());
    // For example, with a 20-character column a 21-character name is refused and counted as a
    // failure. A length of 0 skips the check.
    if (tamanho > 0 && usuario.size() > tamanho) {
        ++falhas_;
        app::message(kRecusa);
        verificaLimite();
        return;
    }
    // When either text cannot be compared, the student check is skipped and permissoes returns no
    // rows, so the attempt goes down the not-found path.
    const bool podeConferir = comparavel(usuario) && comparavel(senha);

    // Users who are only students report on the on-line site.
    if (podeConferir) {
        fb::Query aluno(s.DBLocal0(), QStringLiteral(
                                          "Select U.COD_PESSOA, U.NOME_USUARIO, U.SENHA From GER_USUARIO U "
                                          "join GER_LOGIN L on L.COD_USUARIO = U.COD_USUARIO and L.COD_MODULO = :CDMODULO "
                                          "join ALU_ALUNO A on A.COD_PESSOA = U.COD_PESSOA and A.ATIVO = 'S' "
                                          "Where U.NOME_USUARIO = :USUARIO and U.SENHA = :SENHA "
                                          "and U.EXCLUIDO = 'N' and U.HABILITA = 'S' "
                                          "and not exists (Select 1 From PROF_PROFESSOR P Where P.COD_PESSOA = U.COD_PESSOA)"));
        aluno.setInt(QStringLiteral("CDMODULO"), property("tag").toInt());
        aluno.setText(QStringLiteral("USUARIO"), usuario);
        aluno.setText(QStringLiteral("SENHA"), senha);
        bool soAluno = false;
        // Fields 1 and 2 are NOME_USUARIO and SENHA. The loop stops at the first row whose values
        // match the typed text exactly.
        for (aluno.open(); !aluno.eof() && !soAluno; aluno.next())
            soAluno = aluno.field(1).asString() == usuario && aluno.field(2).asString() == senha;
        if (soAluno) {
            app::message(QStringLiteral("Bolsistas tem acesso ao sistema on-line em ") + kSiteOnLine);
            // No failure is counted for a user who is only a student.
            throw app::SilentAbort();
        }
    }

    // The permission rows of the user's profile in this module.
    const auto permissoes = [&](bool comSenha) {
        // With comSenha false only the name is matched, which tells whether the user exists on
        // this machine at all. The pair returned holds the rows plus COD_PESSOA and DESCRICAO of
        // the first exact match, or (0, empty) when there is none.
        QList<acesso::Permissao> rows;
        if (!comparavel(usuario) || (comSenha && !comparavel(senha)))
            return std::pair{rows, std::pair{0, QString()}};
        fb::Query q(s.DBLocal0(), QStringLiteral(
                                      "Select GER_USUARIO.COD_PESSOA, GER_USUARIO.NOME_USUARIO, GER_USUARIO.SENHA, "
                                      "GER_LOGIN.DESCRICAO, GER_PERMISSAO.TAG, GER_PERMISSAO.HABILITA_MENU "
                                      "From GER_USUARIO, GER_PERMISSAO, GER_LOGIN "
                                      "Where GER_USUARIO.COD_USUARIO = GER_LOGIN.COD_USUARIO "
                                      "and GER_PERMISSAO.COD_MODULO = GER_LOGIN.COD_MODULO "
                                      "and GER_PERMISSAO.DESCRICAO = GER_LOGIN.DESCRICAO "
                                      "and GER_USUARIO.NOME_USUARIO = :USUARIO %1"
                                      "and GER_USUARIO.EXCLUIDO = 'N' and GER_USUARIO.HABILITA = 'S' "
                                      "and GER_LOGIN.COD_MODULO = :CDMODULO")
                                      .arg(comSenha ? QStringLiteral("and GER_USUARIO.SENHA = :SENHA ") : QString()));
        q.setText(QStringLiteral("USUARIO"), usuario);
        if (comSenha)
            q.setText(QStringLiteral("SENHA"), senha);
        q.setInt(QStringLiteral("CDMODULO"), property("tag").toInt());
        std::pair<int, QString> primeiro{0, QString()};
        for (q.open(); !q.eof(); q.next()) {
            // The database's comparison ignores trailing blanks: the name and the
            // password must be the typed ones character for character.
            if (q.field(QStringLiteral("NOME_USUARIO")).asString() != usuario
                || (comSenha && q.field(QStringLiteral("SENHA")).asString() != senha))
                continue;
            if (rows.isEmpty())
                primeiro = {q.field(QStringLiteral("COD_PESSOA")).asInt(), q.field(QStringLiteral("DESCRICAO")).asString()};
            rows.append({q.field(QStringLiteral("TAG")).asInt(), q.field(QStringLiteral("HABILITA_MENU")).asString()});
        }
        return std::pair{rows, primeiro};
    };

    const auto [rows, primeiro] = permissoes(true);
    s.CodPessoaLogada = primeiro.first;
    s.PerfilUsuario = primeiro.second;
    // These are assigned before the check below, so a row with TAG -1 aborts silently with them
    // already set.
    for (const acesso::Permissao &p : rows)
        if (p.tag == -1)
            throw app::SilentAbort();

    // ativou_ set means this is the nested call made after an activation.
    if (rows.isEmpty() && ativou_) {
        // Activated in this very press of "OK" and still nothing to allow (the
        // user is disabled on this machine, say): refused, with no second
        // activation. The failed attempt was counted when the activation began.
        app::message(kRecusa);
    } else if (rows.isEmpty()) {
        // The failure is counted once, before activating. The nested retry, if it still finds
        // nothing, takes the branch above and counts nothing more.
        ++falhas_;
        // A failed activation still counts against the limit.
        const auto ativar = [&] {
            ativou_ = true;
            try {
                // If the activation throws, the limit is checked first and the exception then goes
                // on. BLoginClick stops only a SilentAbort; anything else reaches the error
                // boundary.
                acesso::ALTERASENHA(shell(), DBReitoria0, usuario, senha, property("tag").toInt(), this);
            } catch (...) {
                verificaLimite();
                throw;
            }
        };
        // An unknown user is activated and retried. The synchronisation flag is then forced on,
        // overriding the value the nested call took from linhaDoModulo.
        if (permissoes(false).first.isEmpty()) {
            app::message(QStringLiteral("O Usuário não existe nesta máquina. Iniciando a ativação"), app::Icon::Information);
            ativar();
            tentativa();
            SincronizaAposLogin = true;
        } else if (app::ask(QStringLiteral("Senha não confere. Deseja ativar outra Senha?"), QString(), this,
                            app::Icon::Error)) {
            ativar();
            tentativa();
        } else {
            // Declining the new password leaves the failure counted and lets the user type the
            // password again.
            EPass->clear();
            EPass->setFocus();
        }
    } else {
        // accept() reaches done, which sets fechado_, so BLoginClick then synchronises when
        // SincronizaAposLogin is set.
        acesso::aplicarPermissoes(qobject_cast<QMainWindow *>(s.mainWidget()), rows, acesso::Aplicacao::Login);
        accept();
    }
    // This also runs after the nested retries above.
    verificaLimite();
}

void TFrLogin::done(int result)
{
    // Only an accepted close marks the login as done. A reject from Encerrar leaves fechado_
    // false.
    fechado_ = result == QDialog::Accepted;
    QDialog::done(result);
}

void TFrLogin::sincronizar()
{
    // The reference tables were never refreshed here, or a user was just
    // activated: the synchronisation starts on the user's behalf.
    hide();
    // The button is found by its caption, so renaming it silently stops the synchronisation. With
    // no such window or button, nothing happens.
    if (QWidget *sync = shell().openWindow(QStringLiteral("AtualizarTabelasdoSistema1"))) {
        for (QPushButton *b : sync->findChildren<QPushButton *>())
            if (b->text() == u"Atualizar Tabelas do Sistema") {
                b->click();
                break;
            }
    }
}

} // namespace acesso
