<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="decoration" tilewidth="32" tileheight="32" spacing="2" margin="1" tilecount="8" columns="4">
 <image source="../content/map/tiles/decoration.png" width="140" height="70"/>
 <tile id="1">
  <properties>
   <property name="size" value="{2,2}"/>
   <property name="layer" value="front"/>
  </properties>
 </tile>
 <tile id="5"><properties><property name="animationPath" value="res/art/dust/move/Animation.plist"/><property name="frameCount" type="int" value="4"/></properties></tile>
</tileset>
