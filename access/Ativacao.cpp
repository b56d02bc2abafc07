#include "Ativacao.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "fb/Win1252.h"

#include <QDateTime>

#include <stdexcept>

namespace acesso {

namespace {

constexpr int kTipoLogAtivacao = 8;

// "Zero" of the date-time columns: a person brought by the activation counts as never
// synchronised, so the next refresh of the reference tables brings the whole row.
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

// The wait panel over the login window, removed however the activation ends.
class Aguarde {
public:
    Aguarde(app::Shell &shell, const QString &text, QWidget *host)
        : shell_(shell)
        , panel_(shell.AguardeProcessando(text, host))
    {
    }
    ~Aguarde() { remove(); }
    Aguarde(const Aguarde &) = delete;
    Aguarde &operator=(const Aguarde &) = delete;
    void remove()
    {
        if (panel_)
            shell_.DestroiAguardeProcessando(panel_);
        panel_ = nullptr;
    }

private:
    app::Shell &shell_;
    app::TFrame1 *panel_;
};

app::Shell &shell()
{
    app::Shell *s = app::Shell::instance();
    if (!s)
        throw std::logic_error("ativação sem a janela principal");
    return *s;
}

// Longest text a parameter carries (single-byte character set).
constexpr qsizetype kMaxTextoDigitado = 32765;

// Central check: the user's rows of module cdModulo, joined as the login joins them, for the
// typed name and password, and the COD_PESSOA of the first row (-1 without one). The typed texts
// are compared whole: one longer than the column simply differs from every stored value (the
// casts keep the server from refusing it as truncated), and one the connection cannot carry
// (characters outside its character set) cannot be any stored user name or password either.
int pessoaDaSenhaCentral(fb::Database &central, const QString &usuario, const QString &senha, int cdModulo)
{
    if (usuario.size() > kMaxTextoDigitado || senha.size() > kMaxTextoDigitado)
        return -1;
    fb::Query q(central, central.defaultTransaction());
    q.setSql(QStringLiteral("Select * From GER_USUARIO, GER_PERMISSAO, GER_LOGIN "
                            "Where GER_USUARIO.COD_USUARIO=GER_LOGIN.COD_USUARIO "
                            "and GER_PERMISSAO.COD_MODULO=GER_LOGIN.COD_MODULO "
                            "and GER_PERMISSAO.DESCRICAO=GER_LOGIN.DESCRICAO "
                            "and GER_USUARIO.NOME_USUARIO=CAST(:USUARIO AS VARCHAR(32765)) "
                            "and GER_USUARIO.SENHA=CAST(:SENHA AS VARCHAR(32765)) "
                            "and GER_USUARIO.HABILITA='S' and GER_USUARIO.EXCLUIDO='N' "
                            "and GER_LOGIN.COD_MODULO=:CDMODULO"));
    try {
        q.setText(QStringLiteral("USUARIO"), usuario);
        q.setText(QStringLiteral("SENHA"), senha);
    } catch (const fb::Error &) {
        return -1;
    }
    q.setInt(QStringLiteral("CDMODULO"), cdModulo);
    q.open();
    return q.eof() ? -1 : q.field(QStringLiteral("COD_PESSOA")).asInt();
}

bool temLocal(app::Shell &s, const QString &sql, int codPessoa)
{
    fb::Query q(s.DBLocal0(), s.IBTransact());
    q.setSql(sql);
    q.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    q.open();
    return !q.eof();
}

void copiaPessoa(fb::Database &central, app::Shell &s, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select COD_PESSOA, NOME, NOMECOMPLETO, ATIVO From GER_PESSOA Where COD_PESSOA=:CDPESSOA"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query destino(s.DBLocal0(), s.IBTransact());
    destino.setSql(QStringLiteral("Insert into GER_PESSOA (COD_PESSOA, NOME, NOMECOMPLETO, ATIVO, DTALTERADO) "
                                  "values (:COD_PESSOA, :NOME, :NOMECOMPLETO, :ATIVO, :DTALTERADO)"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_PESSOA", "NOME", "NOMECOMPLETO", "ATIVO"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.setDateTime(QStringLiteral("DTALTERADO"), kDataZero);
        destino.exec();
        s.IBTransact().commitRetaining();
    }
}

// A user new to this machine: the user row and the login rows of every module.
void insereUsuario(fb::Database &central, app::Shell &s, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select GER_USUARIO.COD_USUARIO, GER_USUARIO.COD_PESSOA, GER_USUARIO.NOME_USUARIO, "
                                 "GER_USUARIO.HABILITA, GER_USUARIO.EXCLUIDO, GER_USUARIO.SENHA, "
                                 "GER_LOGIN.COD_LOGIN, GER_LOGIN.COD_MODULO, GER_LOGIN.DESCRICAO "
                                 "From GER_USUARIO, GER_LOGIN "
                                 "Where GER_USUARIO.COD_USUARIO=GER_LOGIN.COD_USUARIO "
                                 "and GER_USUARIO.COD_PESSOA=:CDPESSOA and GER_USUARIO.EXCLUIDO='N' "
                                 "Order By GER_LOGIN.COD_LOGIN"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    origem.open();
    if (origem.eof())
        return;

    fb::Query usuario(s.DBLocal0(), s.IBTransact());
    usuario.setSql(QStringLiteral("Insert into GER_USUARIO (COD_USUARIO, COD_PESSOA, NOME_USUARIO, HABILITA, EXCLUIDO, SENHA) "
                                  "values (:COD_USUARIO, :COD_PESSOA, :NOME_USUARIO, :HABILITA, :EXCLUIDO, :SENHA)"));
    for (const char *coluna : {"COD_USUARIO", "COD_PESSOA", "NOME_USUARIO", "HABILITA", "EXCLUIDO", "SENHA"})
        usuario.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
    usuario.exec();
    s.IBTransact().commitRetaining();

    fb::Query login(s.DBLocal0(), s.IBTransact());
    login.setSql(QStringLiteral("Insert into GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO) "
                                "values (:COD_LOGIN, :COD_USUARIO, :COD_MODULO, :DESCRICAO)"));
    for (; !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_LOGIN", "COD_USUARIO", "COD_MODULO", "DESCRICAO"})
            login.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        login.exec();
        s.IBTransact().commitRetaining();
    }
}

// The permission rows of a new user's profiles that this machine lacks: the
// login compares the local rows, so a user brought here must bring them along,
// or the first login would find nothing to allow.
void inserePermissoes(fb::Database &central, app::Shell &s, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select distinct P.COD_MODULO, P.DESCRICAO, P.TAG, P.HABILITA_MENU "
                                 "From GER_PERMISSAO P, GER_LOGIN L, GER_USUARIO U "
                                 "Where P.COD_MODULO=L.COD_MODULO and P.DESCRICAO=L.DESCRICAO "
                                 "and L.COD_USUARIO=U.COD_USUARIO and U.COD_PESSOA=:CDPESSOA and U.EXCLUIDO='N'"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query existe(s.DBLocal0(), s.IBTransact());
    existe.setSql(QStringLiteral("Select count(*) From GER_PERMISSAO "
                                 "Where COD_MODULO=:COD_MODULO and DESCRICAO=:DESCRICAO and TAG=:TAG"));
    fb::Query destino(s.DBLocal0(), s.IBTransact());
    destino.setSql(QStringLiteral("Insert into GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) "
                                  "values (:COD_MODULO, :DESCRICAO, :TAG, :HABILITA_MENU)"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_MODULO", "DESCRICAO", "TAG"})
            existe.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        existe.open();
        if (existe.field(0).asInt() > 0)
            continue;
        for (const char *coluna : {"COD_MODULO", "DESCRICAO", "TAG", "HABILITA_MENU"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.exec();
        s.IBTransact().commitRetaining();
    }
}

// A user already on this machine: the user name and the password follow the central rows;
// logins and permissions stay as they are.
void atualizaUsuario(fb::Database &central, app::Shell &s, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select COD_USUARIO, NOME_USUARIO, SENHA From GER_USUARIO "
                                 "Where COD_PESSOA=:CDPESSOA and EXCLUIDO='N'"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query destino(s.DBLocal0(), s.IBTransact());
    destino.setSql(QStringLiteral("Update GER_USUARIO set NOME_USUARIO=:NOME_USUARIO, SENHA=:SENHA "
                                  "Where COD_USUARIO=:COD_USUARIO"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_USUARIO", "NOME_USUARIO", "SENHA"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.exec();
        s.IBTransact().commitRetaining();
    }
}

} // namespace

QString usuarioParaLog(const QString &usuario)
{
    QString out;
    out.reserve(usuario.size());
    for (qsizetype i = 0; i < usuario.size(); ++i) {
        const QChar c = usuario[i];
        if (c.isHighSurrogate() && i + 1 < usuario.size() && usuario[i + 1].isLowSurrogate()) {
            out += u'?';
            ++i;
        } else {
            out += fb::win1252::canEncode(QString(c)) ? c : QChar(u'?');
        }
    }
    return out;
}

void INSERE(fb::Database &central, const QString &table, int codPessoa)
{
    // The table name becomes part of the statements: only the role tables named here may.
    if (!kTabelasVinculo.contains(table))
        throw std::invalid_argument("INSERE: tabela fora das tabelas de vínculo: " + table.toStdString());
    app::Shell &s = shell();

    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select * From ") + table + QStringLiteral(" Where COD_PESSOA=:CDPESSOA"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    origem.open();
    if (origem.eof())
        return;

    // "Insert into TABELA(COL1,COL2) values (:COL1,:COL2)": every value goes as a parameter
    // with the type of its central column, so quotes, nulls, dates and accents arrive unchanged.
    const QStringList colunas = origem.columnNames();
    QStringList parametros;
    for (const QString &c : colunas)
        parametros << u':' + c;
    s.ConectaLocal();
    fb::Query destino(s.DBLocal0(), s.IBTransact());
    destino.setSql(QStringLiteral("Insert into ") + table + u'(' + colunas.join(u',') + QStringLiteral(") values (")
                   + parametros.join(u',') + u')');
    for (; !origem.eof(); origem.next()) {
        for (int i = 0; i < colunas.size(); ++i)
            destino.setFrom(colunas[i], origem.field(i));
        destino.exec();
        s.IBTransact().commitRetaining();
    }
}

void ALTERASENHA(fb::Database &central, const QString &usuario, const QString &senha, int cdModulo, QWidget *host)
{
    app::Shell &s = shell();
    if (!central.connected()) {
        app::INICIABD(central, QStringLiteral("BD_REITORIA"));
        app::AguardeConectandoReitoria(central, host);
        if (s.ModuloInativo == 1) {
            s.closeMainWindow();
            throw app::SilentAbort();
        }
    }

    Aguarde aguarde(s, QStringLiteral("Aguarde ..."), host);
    s.setPanelText(0, QString());

    const int codPessoa = pessoaDaSenhaCentral(central, usuario, senha, cdModulo);
    if (codPessoa < 0) {
        app::message(QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente"));
        app::CRIALOG(central, 0, QStringLiteral("Usuário ou senha incorretos - ") + usuarioParaLog(usuario),
                     kTipoLogAtivacao);
        aguarde.remove();
        throw app::SilentAbort();
    }

    s.ConectaLocal();
    if (!temLocal(s, QStringLiteral("Select COD_PESSOA From GER_PESSOA Where COD_PESSOA=:CDPESSOA"), codPessoa))
        copiaPessoa(central, s, codPessoa);

    for (const QString &tabela : kTabelasVinculo)
        if (!temLocal(s, QStringLiteral("Select COD_PESSOA From ") + tabela + QStringLiteral(" Where COD_PESSOA=:CDPESSOA"),
                      codPessoa))
            INSERE(central, tabela, codPessoa);

    if (!temLocal(s, QStringLiteral("Select COD_USUARIO From GER_USUARIO Where COD_PESSOA=:CDPESSOA and EXCLUIDO='N'"),
                  codPessoa))
    {
        insereUsuario(central, s, codPessoa);
        inserePermissoes(central, s, codPessoa);
    } else
        atualizaUsuario(central, s, codPessoa);

    app::CRIALOG(central, 0, QStringLiteral("Alteração de senha concluída com sucesso - USUÁRIO: ") + usuario,
                 kTipoLogAtivacao);
    central.disconnect();
    aguarde.remove();
}

} // namespace acesso
