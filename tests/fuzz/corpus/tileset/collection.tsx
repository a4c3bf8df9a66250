<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="doors" tilewidth="64" tileheight="128" tilecount="2" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0"><image width="64" height="128" source="door.png"/></tile>
 <tile id="8"><image width="48" height="48" source="../../elsewhere/piece.png"/><properties><property name="pieces" type="int" value="1"/></properties></tile>
</tileset>
