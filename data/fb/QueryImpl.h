#pragma once

// Private to the data layer: what a Query holds of its prepared statement,
// shared by the statement's execution and the reading of its fields.

#include "Handle.h"
#include "Param.h"
#include "Query.h"

#include <QStringList>

#include <map>
#include <vector>

namespace fb {

struct QueryImpl {
    QStringList occurrences; // parameter name of each '?', in order
    QStringList distinct;    // names, first appearance order
    std::map<QString, ParamValue> values;

    api::Handle<Firebird::IStatement> statement{api::freeStatement};
    api::Ref<Firebird::IMessageMetadata> inMeta; // as prepared
    api::Ref<Firebird::IMessageMetadata> outMeta;
    api::Handle<Firebird::IResultSet> cursor{api::closeCursor};
    unsigned type = 0;
    bool hasCursor = false;

    std::vector<unsigned char> outBuffer;
    QStringList columns;

    struct Column {
        unsigned type, length, offset, nullOffset, charset, subType;
        int scale;
    };
    std::vector<Column> outCols;

    // A cursor whose transaction has ended is simply let go.
    void closeCursor() { cursor.reset(); }

    void freeStatement()
    {
        closeCursor();
        inMeta.reset();
        outMeta.reset();
        outCols.clear();
        columns.clear();
        statement.reset();
    }
};

struct Query::Impl : QueryImpl {};

} // namespace fb
