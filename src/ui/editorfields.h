#pragma once

// The editor's single-value fields: one table describes every field (its
// sub-page, caption, control and property); building the controls, showing
// a tag in them and collecting it back all walk that table.

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace tagvane {

class ID3v24;
class Id3v1;
class UiPlatform;

class EditorFields {
public:
    // How a field's text travels between the control and its property.
    enum class Conversion { None, Date, Language, Key, Genre, V1Genre };
    enum class FieldKind { Text, Date, EditableCombo, PickCombo };

    struct Field {
        int page;   // TForm1::SubPage
        int column; // 0 left, 1 right
        const char *caption;
        const char *name; // objectName, equal to the member
        FieldKind kind;
        int typedLimit; // characters the user may type; 0 for no limit
        bool narrow;
        QLineEdit *EditorFields::*edit;
        QComboBox *EditorFields::*combo;
        std::string ID3v24::*v2; // nullptr for the ID3v1.1 fields
        std::string Id3v1::*v1;  // nullptr for the ID3v2.4 fields
        Conversion conversion;
    };
    // Every field, in page order.
    static std::span<const Field> table();

    // Makes each field's label and control on its sub-page; `platform`
    // answers a date left with an incomplete year.
    void build(QWidget *const (&subPages)[8], UiPlatform &platform);

    // Empties the ID3v2.4 fields.
    void clear();
    // Shows the ID3v2.4 properties, the dates apart.
    void showV2(const ID3v24 &tag);
    void showDates(const ID3v24 &tag);
    // Shows the values the model leaves empty and a kept frame holds (text in
    // UTF-16 or UTF-8), marked, and remembers them for collecting.
    void showKept(const ID3v24 &tag);
    void showV1(const Id3v1 &tag);
    // Copies the fields into the tag; values typed that Windows-1252 lacks go
    // into its kept frames as UTF-8.
    void collectV2(ID3v24 &tag) const;
    void collectV1(Id3v1 &tag) const;

    // The compatible ID3v2.4 fields into the ID3v1.1 fields; gives the
    // captions of the values not copied since Windows-1252 lacks characters of them.
    QStringList copyToV1();
    void copyFromV1();

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;
    QLineEdit *Edit13, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25;
    QLineEdit *Edit26, *Edit27, *Edit28, *Edit29, *Edit30, *Edit31, *Edit32, *Edit33;
    QLineEdit *Edit34, *Edit35, *Edit36, *Edit37, *Edit40, *Edit41;
    QLineEdit *Edit42, *Edit43, *Edit44, *Edit45, *Edit46, *Edit47;
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4, *MaskEdit5;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;

private:
    void fillPickLists();
    QWidget *control(const Field &f) const;
    QString controlText(const Field &f) const;
    // Shows a property's bytes in its control and keeps them, so an unchanged
    // text goes back byte for byte.
    void showField(const Field &f, const std::string &bytes);
    std::string collectField(const Field &f) const;
    // The kept frames with the ID3v2.4 fields' changes: a value typed that
    // Windows-1252 lacks goes in as UTF-8, a changed or emptied one takes the
    // kept frame of its ID away.
    void collectKeptValues(ID3v24 &tag) const;

    struct ShownValue {
        QString text;
        std::string bytes;
        bool kept = false;    // shown from a kept frame, the model's value being empty
        bool unicode = false; // that frame's text is UTF-16 or UTF-8
    };
    // Marks an ID3v2.4 field when its value is stored, or will be written, as
    // Unicode: the value shown from a UTF-16 or UTF-8 frame while the user
    // leaves it alone, or typed text that Windows-1252 lacks.
    void refreshMark(const Field &f);
    // Per table index: what the last read put into the control.
    std::vector<std::optional<ShownValue>> shownValues_;
};

} // namespace tagvane
