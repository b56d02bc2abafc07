#pragma once

class QTabWidget;

namespace projects {

// A tab set whose captions all show whole on one row: never shortened with
// an ellipsis nor pushed behind scroll arrows, with a narrower margin around
// each caption so that the editor's ten tabs fit beside the tree.
void legendasInteiras(QTabWidget *abas);

} // namespace projects
