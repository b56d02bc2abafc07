/*
 * Reads the university's identity from an INI file: the Universidade group fills the header
 * fields, leSetor fills each of the two contact sectors from its own group, and the Rodape group
 * gives the footer lines. identidade() reads the built-in resource copy once, on its first call,
 * and hands out that same object afterwards.
 */
#include "Identidade.h"

#include <QSettings>

// Q_INIT_RESOURCE has to be called outside any namespace, so this helper sits at file scope; it
// registers the compiled-in resources before a ':/print/...' path is opened.
static void iniciaRecursos()
{
    Q_INIT_RESOURCE(print);
}

namespace print {

namespace {

Setor leSetor(QSettings &ini, const QString &grupo)
{
    ini.beginGroup(grupo);
    Setor s{ini.value(QStringLiteral("Titulo")).toString(),
            {ini.value(QStringLiteral("Email1")).toString(), ini.value(QStringLiteral("Email2")).toString()}};
    ini.endGroup();
    return s;
}

} // namespace

Identidade leIdentidade(const QString &arquivoIni)
{
    iniciaRecursos();
    QSettings ini(arquivoIni, QSettings::IniFormat);
    Identidade id;
    ini.beginGroup(QStringLiteral("Universidade"));
    id.logo = ini.value(QStringLiteral("Logo")).toString();
    id.nome = ini.value(QStringLiteral("Nome")).toString();
    id.credenciamento = ini.value(QStringLiteral("Credenciamento")).toString();
    id.fundacao = ini.value(QStringLiteral("Fundacao")).toString();
    ini.endGroup();
    id.pesquisa = leSetor(ini, QStringLiteral("SetorPesquisa"));
    id.extensao = leSetor(ini, QStringLiteral("SetorExtensao"));
    ini.beginGroup(QStringLiteral("Rodape"));
    // Always exactly seven footer entries, Linha1 to Linha7; a missing key adds an empty string,
    // so the list keeps its length.
    for (int i = 1; i <= 7; ++i)
        id.rodape << ini.value(QStringLiteral("Linha%1").arg(i)).toString();
    ini.endGroup();
    return id;
}

const Identidade &identidade()
{
    static const Identidade id = leIdentidade(QStringLiteral(":/print/identidade/identidade.ini"));
    return id;
}

} // namespace print
