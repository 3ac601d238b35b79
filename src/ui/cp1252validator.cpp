/*
 * Checks the field's whole text, as UTF-8, against Windows-1252; the cursor position plays no
 * part.
 */
#include "ui/cp1252validator.h"

#include "platform/codepage.h"

namespace tagvane {

QValidator::State Cp1252Validator::validate(QString &input, int &) const {
    return fitsCp1252(input.toStdString()) ? Acceptable : Invalid;
}

} // namespace tagvane
