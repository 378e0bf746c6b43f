import QtQuick
import Padbench

// A text that a screen reader finds and reads as it is shown: a static text named by its own
// words (without the word joiners that keep a Chinese title whole on screen), in the language
// shown. Left out while it shows nothing.
//
// The pattern for every page and view: each text a sighted user reads is a NamedText, with
// Accessible.role Heading for a section title and ColumnHeader for a column head. Where a control
// or a card already says the text (a button's label, a ResultCard's title and value, a list row,
// a figure named with its title), the inner text stays a plain Text and the one around it carries
// the name, so that nothing is read twice.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text.replace(/\u2060/g, "")
    Accessible.ignored: text.length === 0
}
