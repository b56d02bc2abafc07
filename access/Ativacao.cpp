#include "Ativacao.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/MessageService.h"
#include "app/Shell.h"

#include "fb/Database.h"
#include "fb/FbError.h"
#include "fb/Metadata.h"
#include "fb/Query.h"
#include "fb/Transaction.h"
#include "text/Win1252.h"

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

// Longest text a parameter carries (single-byte character set).
constexpr qsizetype kMaxTextoDigitado = 32765;

void gravou(const QString &tabela)
{
    if (AoGravarLinha)
        AoGravarLinha(tabela);
}

// Central check: the user's rows of module cdModulo, joined as the login joins them, for the
// typed name and password, and the COD_PESSOA of the first row (-1 without one). The database's
// comparison ignores trailing blanks, so the rows it finds are compared again here, character
// for character. A typed text longer than any parameter (the casts keep the server from refusing
// one longer than the column as truncated) or that the connection cannot carry (characters
// outside its character set) cannot be any stored user name or password.
int pessoaDaSenhaCentral(fb::Database &central, const QString &usuario, const QString &senha, int cdModulo)
{
    if (usuario.size() > kMaxTextoDigitado || senha.size() > kMaxTextoDigitado)
        return -1;
    fb::Query q(central, central.defaultTransaction());
    q.setSql(QStringLiteral("Select GER_USUARIO.COD_PESSOA, GER_USUARIO.NOME_USUARIO, GER_USUARIO.SENHA "
                            "From GER_USUARIO, GER_PERMISSAO, GER_LOGIN "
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
    for (q.open(); !q.eof(); q.next())
        if (q.field(1).asString() == usuario && q.field(2).asString() == senha)
            return q.field(0).asInt();
    return -1;
}

bool temLocal(fb::Database &local, fb::Transaction &tr, const QString &sql, int codPessoa)
{
    fb::Query q(local, tr);
    q.setSql(sql);
    q.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    q.open();
    return !q.eof();
}

void copiaPessoa(fb::Database &central, fb::Database &local, fb::Transaction &tr, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select COD_PESSOA, NOME, NOMECOMPLETO, ATIVO From GER_PESSOA Where COD_PESSOA=:CDPESSOA"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query destino(local, tr);
    destino.setSql(QStringLiteral("Insert into GER_PESSOA (COD_PESSOA, NOME, NOMECOMPLETO, ATIVO, DTALTERADO) "
                                  "values (:COD_PESSOA, :NOME, :NOMECOMPLETO, :ATIVO, :DTALTERADO)"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_PESSOA", "NOME", "NOMECOMPLETO", "ATIVO"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.setDateTime(QStringLiteral("DTALTERADO"), kDataZero);
        destino.exec();
        gravou(QStringLiteral("GER_PESSOA"));
    }
}

// The central users of a person joined to their login rows, in the order of the login keys.
void abreUsuariosELogins(fb::Query &origem, int codPessoa)
{
    origem.setSql(QStringLiteral("Select GER_USUARIO.COD_USUARIO, GER_USUARIO.COD_PESSOA, GER_USUARIO.NOME_USUARIO, "
                                 "GER_USUARIO.HABILITA, GER_USUARIO.EXCLUIDO, GER_USUARIO.SENHA, "
                                 "GER_LOGIN.COD_LOGIN, GER_LOGIN.COD_MODULO, GER_LOGIN.DESCRICAO "
                                 "From GER_USUARIO, GER_LOGIN "
                                 "Where GER_USUARIO.COD_USUARIO=GER_LOGIN.COD_USUARIO "
                                 "and GER_USUARIO.COD_PESSOA=:CDPESSOA and GER_USUARIO.EXCLUIDO='N' "
                                 "Order By GER_LOGIN.COD_LOGIN"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    origem.open();
}

void preparaLogin(fb::Query &login)
{
    login.setSql(QStringLiteral("Insert into GER_LOGIN (COD_LOGIN, COD_USUARIO, COD_MODULO, DESCRICAO) "
                                "values (:COD_LOGIN, :COD_USUARIO, :COD_MODULO, :DESCRICAO)"));
}

void insereLogin(fb::Query &login, const fb::Query &origem)
{
    for (const char *coluna : {"COD_LOGIN", "COD_USUARIO", "COD_MODULO", "DESCRICAO"})
        login.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
    login.exec();
    gravou(QStringLiteral("GER_LOGIN"));
}

// A user new to this machine: the user row and the login rows of every module.
void insereUsuario(fb::Database &central, fb::Database &local, fb::Transaction &tr, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    abreUsuariosELogins(origem, codPessoa);
    if (origem.eof())
        return;

    fb::Query usuario(local, tr);
    usuario.setSql(QStringLiteral("Insert into GER_USUARIO (COD_USUARIO, COD_PESSOA, NOME_USUARIO, HABILITA, EXCLUIDO, SENHA) "
                                  "values (:COD_USUARIO, :COD_PESSOA, :NOME_USUARIO, :HABILITA, :EXCLUIDO, :SENHA)"));
    for (const char *coluna : {"COD_USUARIO", "COD_PESSOA", "NOME_USUARIO", "HABILITA", "EXCLUIDO", "SENHA"})
        usuario.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
    usuario.exec();
    gravou(QStringLiteral("GER_USUARIO"));

    fb::Query login(local, tr);
    preparaLogin(login);
    for (; !origem.eof(); origem.next())
        insereLogin(login, origem);
}

// A user already here: the login rows of the person's local users that this machine lacks.
void completaLogins(fb::Database &central, fb::Database &local, fb::Transaction &tr, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    abreUsuariosELogins(origem, codPessoa);
    fb::Query usuarioLocal(local, tr);
    usuarioLocal.setSql(QStringLiteral("Select COD_USUARIO From GER_USUARIO Where COD_USUARIO=:COD_USUARIO"));
    fb::Query loginLocal(local, tr);
    loginLocal.setSql(QStringLiteral("Select COD_LOGIN From GER_LOGIN Where COD_LOGIN=:COD_LOGIN"));
    fb::Query login(local, tr);
    preparaLogin(login);
    for (; !origem.eof(); origem.next()) {
        usuarioLocal.setFrom(QStringLiteral("COD_USUARIO"), origem.field(QStringLiteral("COD_USUARIO")));
        usuarioLocal.open();
        const bool usuarioAqui = !usuarioLocal.eof();
        usuarioLocal.close();
        loginLocal.setFrom(QStringLiteral("COD_LOGIN"), origem.field(QStringLiteral("COD_LOGIN")));
        loginLocal.open();
        const bool loginAqui = !loginLocal.eof();
        loginLocal.close();
        if (usuarioAqui && !loginAqui)
            insereLogin(login, origem);
    }
}

// Whether the person's local user can log in to this module at all: a login row of the module
// with its permission rows.
bool temPerfilDoModulo(fb::Database &local, fb::Transaction &tr, int codPessoa, int cdModulo)
{
    fb::Query q(local, tr);
    q.setSql(QStringLiteral("Select first 1 GER_USUARIO.COD_USUARIO From GER_USUARIO, GER_LOGIN, GER_PERMISSAO "
                            "Where GER_USUARIO.COD_USUARIO=GER_LOGIN.COD_USUARIO "
                            "and GER_PERMISSAO.COD_MODULO=GER_LOGIN.COD_MODULO "
                            "and GER_PERMISSAO.DESCRICAO=GER_LOGIN.DESCRICAO "
                            "and GER_USUARIO.COD_PESSOA=:CDPESSOA and GER_USUARIO.EXCLUIDO='N' "
                            "and GER_LOGIN.COD_MODULO=:CDMODULO"));
    q.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    q.setInt(QStringLiteral("CDMODULO"), cdModulo);
    q.open();
    return !q.eof();
}

// The permission rows of the user's profiles that this machine lacks: the
// login compares the local rows, so a user brought here must bring them along,
// or the first login would find nothing to allow.
void inserePermissoes(fb::Database &central, fb::Database &local, fb::Transaction &tr, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select distinct P.COD_MODULO, P.DESCRICAO, P.TAG, P.HABILITA_MENU "
                                 "From GER_PERMISSAO P, GER_LOGIN L, GER_USUARIO U "
                                 "Where P.COD_MODULO=L.COD_MODULO and P.DESCRICAO=L.DESCRICAO "
                                 "and L.COD_USUARIO=U.COD_USUARIO and U.COD_PESSOA=:CDPESSOA and U.EXCLUIDO='N'"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query existe(local, tr);
    existe.setSql(QStringLiteral("Select count(*) From GER_PERMISSAO "
                                 "Where COD_MODULO=:COD_MODULO and DESCRICAO=:DESCRICAO and TAG=:TAG"));
    fb::Query destino(local, tr);
    destino.setSql(QStringLiteral("Insert into GER_PERMISSAO (COD_MODULO, DESCRICAO, TAG, HABILITA_MENU) "
                                  "values (:COD_MODULO, :DESCRICAO, :TAG, :HABILITA_MENU)"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_MODULO", "DESCRICAO", "TAG"})
            existe.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        existe.open();
        const bool aqui = existe.field(0).asInt() > 0;
        existe.close();
        if (aqui)
            continue;
        for (const char *coluna : {"COD_MODULO", "DESCRICAO", "TAG", "HABILITA_MENU"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.exec();
        gravou(QStringLiteral("GER_PERMISSAO"));
    }
}

// A user already on this machine: the user name and the password follow the central rows.
void atualizaUsuario(fb::Database &central, fb::Database &local, fb::Transaction &tr, int codPessoa)
{
    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select COD_USUARIO, NOME_USUARIO, SENHA From GER_USUARIO "
                                 "Where COD_PESSOA=:CDPESSOA and EXCLUIDO='N'"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    fb::Query destino(local, tr);
    destino.setSql(QStringLiteral("Update GER_USUARIO set NOME_USUARIO=:NOME_USUARIO, SENHA=:SENHA "
                                  "Where COD_USUARIO=:COD_USUARIO"));
    for (origem.open(); !origem.eof(); origem.next()) {
        for (const char *coluna : {"COD_USUARIO", "NOME_USUARIO", "SENHA"})
            destino.setFrom(QLatin1String(coluna), origem.field(QLatin1String(coluna)));
        destino.exec();
        gravou(QStringLiteral("GER_USUARIO"));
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
            out += text::win1252::canEncode(QString(c)) ? c : QChar(u'?');
        }
    }
    return out;
}

void INSERE(fb::Database &central, const QString &table, int codPessoa, fb::Transaction &local)
{
    // The table name becomes part of the statements: only the role tables named here may.
    if (!kTabelasVinculo.contains(table))
        throw std::invalid_argument("INSERE: tabela fora das tabelas de vínculo: " + table.toStdString());

    fb::Query origem(central, central.defaultTransaction());
    origem.setSql(QStringLiteral("Select * From ") + table + QStringLiteral(" Where COD_PESSOA=:CDPESSOA"));
    origem.setInt(QStringLiteral("CDPESSOA"), codPessoa);
    origem.open();
    if (origem.eof())
        return;

    // "Insert into TABELA(COL1,COL2) values (...)": the column names come from the central
    // result, so each must be a column of the local table, and is written as a quoted
    // identifier; every value goes as a parameter with the type of its central column, so
    // quotes, nulls, dates and accents arrive unchanged.
    const QList<fb::ColumnInfo> locais = fb::tableColumns(local.database(), local, table);
    const QStringList colunas = origem.columnNames();
    QStringList nomes, parametros;
    for (int i = 0; i < colunas.size(); ++i) {
        const fb::ColumnInfo *c = fb::findColumn(locais, colunas[i]);
        if (!c)
            throw fb::Error(QStringLiteral("Tabela %1: a coluna %2 não existe no banco de dados local")
                                .arg(table, colunas[i]),
                            0, 0);
        nomes << fb::quoteIdentifier(c->name);
        parametros << QStringLiteral(":V%1").arg(i);
    }
    fb::Query destino(local.database(), local);
    destino.setSql(QStringLiteral("Insert into ") + table + u'(' + nomes.join(u',') + QStringLiteral(") values (")
                   + parametros.join(u',') + u')');
    for (; !origem.eof(); origem.next()) {
        for (int i = 0; i < colunas.size(); ++i)
            destino.setFrom(QStringLiteral("V%1").arg(i), origem.field(i));
        destino.exec();
        gravou(table);
    }
}

void INSERE(app::Shell &s, fb::Database &central, const QString &table, int codPessoa)
{
    if (!kTabelasVinculo.contains(table))
        throw std::invalid_argument("INSERE: tabela fora das tabelas de vínculo: " + table.toStdString());
    s.ConectaLocal();
    fb::ScopedTransaction local(s.DBLocal0());
    INSERE(central, table, codPessoa, local);
    local.commit();
}

// The activation proper, over a connected central database.
static void ativa(app::Shell &s, fb::Database &central, const QString &usuario, const QString &senha, int cdModulo,
                  QWidget *host)
{
    Aguarde aguarde(s, QStringLiteral("Aguarde ..."), host);
    s.setPanelText(0, QString());

    const int codPessoa = pessoaDaSenhaCentral(central, usuario, senha, cdModulo);
    if (codPessoa < 0) {
        app::message(QStringLiteral("Senha ou Usuário não conferem, verifique e tente novamente"));
        app::CRIALOG(&s, central, 0, QStringLiteral("Usuário ou senha incorretos - ") + usuarioParaLog(usuario),
                     kTipoLogAtivacao);
        aguarde.remove();
        throw app::SilentAbort();
    }

    // Everything written here is one local transaction.
    s.ConectaLocal();
    fb::Database &local = s.DBLocal0();
    fb::ScopedTransaction tr(local);
    if (!temLocal(local, tr, QStringLiteral("Select COD_PESSOA From GER_PESSOA Where COD_PESSOA=:CDPESSOA"), codPessoa))
        copiaPessoa(central, local, tr, codPessoa);

    for (const QString &tabela : kTabelasVinculo)
        if (!temLocal(local, tr, QStringLiteral("Select COD_PESSOA From ") + tabela + QStringLiteral(" Where COD_PESSOA=:CDPESSOA"),
                      codPessoa))
            INSERE(central, tabela, codPessoa, tr);

    if (!temLocal(local, tr,
                  QStringLiteral("Select COD_USUARIO From GER_USUARIO Where COD_PESSOA=:CDPESSOA and EXCLUIDO='N'"),
                  codPessoa))
    {
        insereUsuario(central, local, tr, codPessoa);
        inserePermissoes(central, local, tr, codPessoa);
    } else {
        atualizaUsuario(central, local, tr, codPessoa);
        // A user left without this module's profile (an activation of an older build cut
        // short) is completed here, once: afterwards the rows are there.
        if (!temPerfilDoModulo(local, tr, codPessoa, cdModulo)) {
            completaLogins(central, local, tr, codPessoa);
            inserePermissoes(central, local, tr, codPessoa);
        }
    }
    tr.commit();

    app::CRIALOG(&s, central, 0, QStringLiteral("Alteração de senha concluída com sucesso - USUÁRIO: ") + usuario,
                 kTipoLogAtivacao);
    central.disconnect();
    aguarde.remove();
}

void ALTERASENHA(app::Shell &s, app::ConexaoReitoria &central, const QString &usuario, const QString &senha, int cdModulo,
                 QWidget *host)
{
    central.conecta(s, host);
    try {
        ativa(s, central, usuario, senha, cdModulo, host);
    } catch (const app::SilentAbort &) {
        throw;
    } catch (...) {
        // The central server may be gone: the next attempt connects anew
        // instead of failing on a dead connection.
        central.descarta();
        throw;
    }
}

} // namespace acesso
