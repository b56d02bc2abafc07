#pragma once

#include <QString>

namespace app {

// Title of the application: of message boxes, and the key by which a second
// copy finds the first.
inline const QString kAppTitle = QStringLiteral("Projetos de Pesquisa - ZUV - Projetos");

inline constexpr quint8 kVersaoModulo = 6;
inline constexpr quint8 kRevisaoModulo = 1;

inline const QString kHelpFile = QStringLiteral("C:\\KEBO\\help\\Help.hlp");
inline constexpr int kMainHelpContext = 100013;
inline constexpr int kLoginHelpContext = 10007;

// "Sistema de Projetos ZUV : Módulo de Projetos Versão: 6 -  Revisão: 1"
inline QString mainCaption(int version, int revision)
{
    return QStringLiteral("Sistema de Projetos ZUV : Módulo de Projetos Versão: %1 -  Revisão: %2")
        .arg(version)
        .arg(revision);
}

} // namespace app
