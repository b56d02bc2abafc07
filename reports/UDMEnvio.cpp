#include "UDMEnvio.h"

#include <QWidget>

TDMEnvio::TDMEnvio(QWidget *editor) : QObject(editor), editor_(editor)
{
}

TDMEnvio::~TDMEnvio() = default;

bool TDMEnvio::VERIFICADATAS(int, int, int)
{
    return false;
}

void TDMEnvio::ENVIARELATORIO(int, int, int, int) {}

void TDMEnvio::ENVIAPARECER(int, int, int, int) {}

bool TDMEnvio::VERIFICAREFAZER(int)
{
    return false;
}
