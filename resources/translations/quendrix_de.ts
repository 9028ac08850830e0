<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="SprachModul.msgErrorNoData">
        <source>Sorry, there is no data in this Item-Description</source>
        <translation>Leider enthält diese Objektbeschreibung keine Daten</translation>
    </message>
</context>
</TS>
