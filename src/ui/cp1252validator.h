#pragma once

// Refuses typed characters that Windows-1252 lacks, for fields whose values
// are stored as single bytes (the ID3v1.1 block).

#include <QValidator>

namespace tagvane {

class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace tagvane
